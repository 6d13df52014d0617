#include "host/command_line.h"
#include "host/launch.h"
#include "tutorial/vesktut.h"

int main(int argc, char** argv) {
  if (const auto status = host::answer_command_line(host::Program::vesktut, argc, argv)) return *status;
  return host::run_program(argc, argv, tutorial::run_vesktut);
}
