/*
 * Passes the failure text to std::runtime_error, which keeps its own copy.
 */
#include "media/MCIDeviceError.h"

EMCIDeviceError::EMCIDeviceError(const std::string& message) : std::runtime_error(message) {}
