#include "host/command_line.h"
#include "host/launch.h"
#include "supplement/vesksup.h"

int main(int argc, char** argv) {
  if (const auto status = host::answer_command_line(host::Program::vesksup, argc, argv)) return *status;
  return host::run_program(argc, argv, supplement::run_vesksup);
}
