#pragma once
#include <string>
#include <vector>

namespace com::tavrin::kelvos {

// The message keys of the collections' errors. No key holds a placeholder,
// so every message is its key itself.
struct SR {
    static constexpr const char* Argument_AddingDuplicate = "Argument_AddingDuplicate";
    static constexpr const char* Arg_HTCapacityOverflow = "Arg_HTCapacityOverflow";
    static constexpr const char* ArgumentOutOfRange_Index = "ArgumentOutOfRange_Index";
    static constexpr const char* Arg_ArrayPlusOffTooSmall = "Arg_ArrayPlusOffTooSmall";
    static constexpr const char* Arg_RankMultiDimNotSupported = "Arg_RankMultiDimNotSupported";
    static constexpr const char* Arg_NonZeroLowerBound = "Arg_NonZeroLowerBound";
    static constexpr const char* Argument_InvalidArrayType = "Argument_InvalidArrayType";
    static constexpr const char* Arg_WrongType = "Arg_WrongType";
    static constexpr const char* NotSupported_KeyCollectionSet = "NotSupported_KeyCollectionSet";
    static constexpr const char* NotSupported_ValueCollectionSet = "NotSupported_ValueCollectionSet";
    static constexpr const char* InvalidOperation_EnumFailedVersion = "InvalidOperation_EnumFailedVersion";
    static constexpr const char* InvalidOperation_EnumOpCantHappen = "InvalidOperation_EnumOpCantHappen";
    static constexpr const char* ArgumentOutOfRange_NeedNonNegNum = "ArgumentOutOfRange_NeedNonNegNum";

    // Composite formatting: "{0}", "{1}", ... stand for the arguments in order.
    static std::string Format(const std::string& format, const std::vector<std::string>& args = {});
};

}  // namespace com::tavrin::kelvos
