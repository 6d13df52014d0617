; A DOS program that waits for a key the way programs of its time did: it asks the
; BIOS again and again whether a key is there, reading the clock between the
; questions, and never halts the processor. The idle benchmark runs it under a DOS
; emulator as the yardstick for what a busy-polling wait costs.
        org 100h
start:  mov dx, prompt
        mov ah, 09h             ; print the prompt
        int 21h
again:  xor ah, ah              ; the clock's tick count
        int 1Ah
        cmp dx, [last]
        je  ask
        mov [last], dx          ; a new tick: a clock line would be redrawn here
ask:    mov ah, 01h             ; a key waiting?
        int 16h
        jz  again
        xor ah, ah              ; take it and end
        int 16h
        mov ax, 4C00h
        int 21h
last    dw 0
prompt  db 'Press a key to continue...$'
