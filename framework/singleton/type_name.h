#pragma once
#include <string>
#include <typeinfo>

namespace com::tavrin::kelvos {

// "com.tavrin.kelvos.GameEventMgr" for com::tavrin::kelvos::GameEventMgr.
std::string full_type_name(const std::type_info& type);
// The name without its namespace: "GameEventMgr".
std::string short_type_name(const std::type_info& type);

}  // namespace com::tavrin::kelvos
