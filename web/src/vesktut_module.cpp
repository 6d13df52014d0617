/*
 * Runs run_vesktut through run_program; main also returns 0 after a chain_to.
 */
#include "page_program.h"
#include "tutorial/vesktut.h"

int main() { return web::run_program(tutorial::run_vesktut); }
