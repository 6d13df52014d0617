#include "host/launch.h"
#include "tutorial/vesktut.h"

int main(int argc, char** argv) { return host::run_program(argc, argv, tutorial::run_vesktut); }
