/*
 * Runs one program after another on the same device until one returns, hands over to an unknown
 * name or uses up the script. A hand-over arrives as an exception that unwinds the running
 * program, and the loop then starts the next with the values it carried.
 */
#include "support/walk/walk.h"

#include "console/console.h"
#include "supplement/vesksup.h"
#include "tutorial/vesktut.h"

namespace testing_support {

WalkResult walk(ScriptedDevice& device, const std::string& program, console::SharedValues start,
                std::vector<std::string> args) {
  WalkResult result;
  std::string next = program;
  console::SharedValues values = std::move(start);
  for (;;) {
    result.programs.push_back(next);
    console::Console con(device, values);
    try {
      result.status = next == "vesksup" ? supplement::run_vesksup(con, args) : tutorial::run_vesktut(con, args);
      result.ended = true;
      result.shared = con.shared();
      return result;
    } catch (const ChainRequest& chain) {
      const auto decoded = console::decode_handover(chain.handover);
      // A hand-over that can't be decoded starts the next program with default values.
      values = decoded.value_or(console::SharedValues{});
      const auto slash = chain.program_path.find_last_of('/');
      next = slash == std::string::npos ? chain.program_path : chain.program_path.substr(slash + 1);
      args.clear();  // the sibling starts with an empty command line
      if (next != "vesktut" && next != "vesksup") {
        // The unknown name isn't added to `programs`, and `ended` stays false.
        result.shared = values;
        return result;
      }
    } catch (const ScriptExhausted&) {
      result.shared = con.shared();
      return result;
    }
  }
}

}  // namespace testing_support
