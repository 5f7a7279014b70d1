#pragma once
// The error a sound cue raises when its file cannot be opened: it carries the sound system's own
// words for the failure, which the window's error report shows. It does no reporting itself.

#include <stdexcept>
#include <string>

class EMCIDeviceError : public std::runtime_error {
  public:
    explicit EMCIDeviceError(const std::string& message);
};
