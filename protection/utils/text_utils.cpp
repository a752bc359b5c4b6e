/*
 * Sends the exception's what() text to the engine log; no stack trace is gathered.
 */
#include "protection/utils/text_utils.h"

#include <exception>

#include "engine/core/log.h"

namespace com::tavrin::kvguard::utils {

void JSharpLangUtils::printStackTrace(const std::exception& ex) { engine::log_exception(ex.what()); }

}  // namespace com::tavrin::kvguard::utils
