// Runs the programs as the trainee's machine would: starts one on the scripted
// device and follows each chain_to into the other, the screen staying as it is.
#pragma once

#include <string>
#include <vector>

#include "console/shared_values.h"
#include "support/scripted_device.h"

namespace testing_support {

struct WalkResult {
  bool ended = false;                 // a program ended (else the script ran out)
  int status = 0;                     // its exit status
  std::vector<std::string> programs;  // every program started, in order
  console::SharedValues shared;       // the shared values of the last program run
};

// `program` is "vesktut" or "vesksup". A missing sibling (device.missing_programs)
// makes chain_to fail inside the program, as on a real machine.
WalkResult walk(ScriptedDevice& device, const std::string& program = "vesktut", console::SharedValues start = {},
                std::vector<std::string> args = {});

}  // namespace testing_support
