#include "host/launch.h"
#include "supplement/vesksup.h"

int main(int argc, char** argv) { return host::run_program(argc, argv, supplement::run_vesksup); }
