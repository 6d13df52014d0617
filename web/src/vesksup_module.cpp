/*
 * Hands run_vesksup to run_program, whose result becomes the exit status.
 */
#include "page_program.h"
#include "supplement/vesksup.h"

int main() { return web::run_program(supplement::run_vesksup); }
