#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A failure of the environment (a statement that does not run, a file that cannot be written):
// the message says what was being done and what failed.
class ProgramError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DatabaseError : public ProgramError {
public:
    using ProgramError::ProgramError;
};

} // namespace platform
