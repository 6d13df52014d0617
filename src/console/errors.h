// The ways control leaves the running code of a program.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace console {

// A failed console operation; the program's error trap receives its number.
class ConsoleError : public std::runtime_error {
 public:
  explicit ConsoleError(int number) : std::runtime_error("console error " + std::to_string(number)), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

namespace error {
inline constexpr int illegal_function_call = 5;
inline constexpr int file_not_found = 53;
inline constexpr int internal = 51;
}  // namespace error

// Thrown to end the program with an exit status.
struct ProgramEnd {
  int status = 0;
};

// Thrown by a function-key handler that leaves the interrupted screen for good:
// the program's top level unwinds to here and runs `next`.
struct LeaveTo {
  std::function<void()> next;
};

}  // namespace console
