// The kinds' description as the hosts hand it to scripts: JSON text that
// Octave's jsondecode and Python's json read (container/kind_description.h).
#pragma once

#include <string>

// Every kind (an array), or the kind of one type key (an object; ASCII case
// ignored). An unknown key throws HostError "Velmora:unknownKind", naming
// the function and listing the kinds.
std::string DescribeKindsJson(const char* function);
std::string DescribeKindJson(const char* function, const std::string& key);
// The type keys, comma-separated, for messages.
std::string KindKeyList();
