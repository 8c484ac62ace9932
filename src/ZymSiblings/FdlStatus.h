/*
 * Keeps the result of reading a unit's descriptor: the stored and unpacked text, the error if
 * there was one, and the field by which the unit is recognised. A writer sets each value through
 * its own setter, and a listener derives from NotifieeConst to hear of all but the unpacked text.
 * Nothing here computes one value from another, so the writer has to keep them in agreement.
 */
#pragma once

#include <ZymModel/Type/Declare.h>

namespace Hardware {

/// What has been read of the descriptor of a field-replaceable unit.
class ZYM_API FdlStatus : public Zym::Entity {
    ZYM_ENTITY_MEMBERS(FdlStatus);

    // The values are 0, 1 and 2 by position, and the table of names below follows the same order.
    // The enum is unscoped, so the initializer of fdlError_ can say just noError.
    enum FdlError : std::uint32_t { noError, readError, formatError };
    ZYM_ENUM_MEMBERS(FdlError);

    explicit FdlStatus(Zym::Name name);

    /// When the unit was last seen, in seconds.
    double lastPresentTime() const { return lastPresentTime_; }
    double lastPresentTime() { return counted(lastPresentTime_); }
    // An override has to repeat the const& of the parameter. The double is passed that way, while
    // the strings, the enum and the unsigned numbers come by value.
    virtual void lastPresentTimeIs(double const& lastPresentTime);

    /// The unpacked descriptor. Nobody is told of it, and it is not mirrored.
    Zym::String8 fdl() const { return fdl_; }
    Zym::String8 fdl() { return counted(fdl_); }
    virtual void fdlIs(Zym::String8 fdl);

    /// The descriptor as it is stored.
    Zym::String8 compressedFdl() const { return compressedFdl_; }
    Zym::String8 compressedFdl() { return counted(compressedFdl_); }
    virtual void compressedFdlIs(Zym::String8 compressedFdl);

    /// Its continuation.
    Zym::String8 compressedFdlPart2() const { return compressedFdlPart2_; }
    Zym::String8 compressedFdlPart2() { return counted(compressedFdlPart2_); }
    virtual void compressedFdlPart2Is(Zym::String8 compressedFdlPart2);

    /// The block that precedes it.
    Zym::String8 prefdl() const { return prefdl_; }
    Zym::String8 prefdl() { return counted(prefdl_); }
    virtual void prefdlIs(Zym::String8 prefdl);

    /// Why it could not be read.
    FdlError fdlError() const { return fdlError_; }
    FdlError fdlError() { return counted(fdlError_); }
    // Does not touch fdlErrorStr: a writer that reports an error sets both, and one that clears it
    // resets both.
    virtual void fdlErrorIs(FdlError fdlError);

    /// The same in words.
    Zym::String8 fdlErrorStr() const { return fdlErrorStr_; }
    Zym::String8 fdlErrorStr() { return counted(fdlErrorStr_); }
    virtual void fdlErrorStrIs(Zym::String8 fdlErrorStr);

    /// The length of the field that confirms that the unit is still the same.
    unsigned confirmFieldLen() const { return confirmFieldLen_; }
    unsigned confirmFieldLen() { return counted(confirmFieldLen_); }
    // Length, offset and content are three separate attributes, and no setter here checks one
    // against the others. Between the calls, a reader can therefore find a new length next to an
    // old offset.
    virtual void confirmFieldLenIs(unsigned confirmFieldLen);

    /// Where that field lies.
    unsigned confirmFieldOffset() const { return confirmFieldOffset_; }
    unsigned confirmFieldOffset() { return counted(confirmFieldOffset_); }
    virtual void confirmFieldOffsetIs(unsigned confirmFieldOffset);

    /// What it holds.
    Zym::String8 confirmStr() const { return confirmStr_; }
    Zym::String8 confirmStr() { return counted(confirmStr_); }
    virtual void confirmStrIs(Zym::String8 confirmStr);

private:
    double lastPresentTime_ = 0;
    Zym::String8 fdl_;
    Zym::String8 compressedFdl_;
    Zym::String8 compressedFdlPart2_;
    Zym::String8 prefdl_;
    // A new object already says noError before anything has been read, so this value alone does
    // not prove that a descriptor is there.
    FdlError fdlError_ = noError;
    Zym::String8 fdlErrorStr_;
    unsigned confirmFieldLen_ = 0;
    unsigned confirmFieldOffset_ = 0;
    Zym::String8 confirmStr_;
};

// The texts stand in the order of the enumerators: formatError has the value 2 and so the third
// text. A new enumerator needs its text at the same place.
ZYM_ENUM_TABLE(Hardware, FdlStatus::, FdlError, "noError", "readError", "formatError");

class ZYM_API FdlStatus::NotifieeConst : public Zym::Model::NotifieeOf<FdlStatus> {
public:
    // The callbacks get no argument, so a listener reads the value from the entity. The empty
    // bodies let it override just those it needs.
    virtual void onLastPresentTime() {}
    virtual void onCompressedFdl() {}
    virtual void onCompressedFdlPart2() {}
    virtual void onPrefdl() {}
    virtual void onFdlError() {}
    virtual void onFdlErrorStr() {}
    virtual void onConfirmFieldLen() {}
    virtual void onConfirmFieldOffset() {}
    virtual void onConfirmStr() {}
};

// Inside this struct FdlError comes to mean the attribute, so Enumerations has to write
// Self::FdlError for the enum. Fdl is Local and names no callback, yet it has a number of its own,
// 259, and a place in All. The others are Single, not Setting, in keeping with a constructor that
// takes none of them.
struct FdlStatus::Schema : Zym::Model::EntityTable<FdlStatus> {
    static constexpr std::string_view qualifiedName = "Hardware::FdlStatus";
    using Enumerations = Zym::Model::List<Self::FdlError>;

    using LastPresentTime =
        Single<258, "lastPresentTime", &Self::lastPresentTime_, &Self::lastPresentTimeIs,
               &NotifieeConst::onLastPresentTime, virtualOperations>;
    using Fdl = Local<259, "fdl", &Self::fdl_, &Self::fdlIs, virtualOperations>;
    using CompressedFdl =
        Single<260, "compressedFdl", &Self::compressedFdl_, &Self::compressedFdlIs,
               &NotifieeConst::onCompressedFdl, virtualOperations>;
    using CompressedFdlPart2 =
        Single<261, "compressedFdlPart2", &Self::compressedFdlPart2_, &Self::compressedFdlPart2Is,
               &NotifieeConst::onCompressedFdlPart2, virtualOperations>;
    using Prefdl = Single<262, "prefdl", &Self::prefdl_, &Self::prefdlIs, &NotifieeConst::onPrefdl,
                          virtualOperations>;
    using FdlError = Single<263, "fdlError", &Self::fdlError_, &Self::fdlErrorIs,
                            &NotifieeConst::onFdlError, virtualOperations>;
    using FdlErrorStr = Single<264, "fdlErrorStr", &Self::fdlErrorStr_, &Self::fdlErrorStrIs,
                               &NotifieeConst::onFdlErrorStr, virtualOperations>;
    using ConfirmFieldLen =
        Single<265, "confirmFieldLen", &Self::confirmFieldLen_, &Self::confirmFieldLenIs,
               &NotifieeConst::onConfirmFieldLen, virtualOperations>;
    using ConfirmFieldOffset =
        Single<266, "confirmFieldOffset", &Self::confirmFieldOffset_, &Self::confirmFieldOffsetIs,
               &NotifieeConst::onConfirmFieldOffset, virtualOperations>;
    using ConfirmStr = Single<267, "confirmStr", &Self::confirmStr_, &Self::confirmStrIs,
                              &NotifieeConst::onConfirmStr, virtualOperations>;

    using All = Attributes<LastPresentTime, Fdl, CompressedFdl, CompressedFdlPart2, Prefdl,
                           FdlError, FdlErrorStr, ConfirmFieldLen, ConfirmFieldOffset, ConfirmStr>;
};

// Nine rows for ten attributes: Fdl is left out, as it has no callback. The second column is
// String for the String8 attributes and Single for the others. Schema does not make that
// distinction, so a change of a field's type may need a change here too.
#define ZYM_FDL_STATUS_NAMES(X, E)                                                                 \
    X(E, Single, LastPresentTime, lastPresentTime)                                                 \
    X(E, String, CompressedFdl, compressedFdl)                                                     \
    X(E, String, CompressedFdlPart2, compressedFdlPart2)                                           \
    X(E, String, Prefdl, prefdl)                                                                   \
    X(E, Single, FdlError, fdlError)                                                               \
    X(E, String, FdlErrorStr, fdlErrorStr)                                                         \
    X(E, Single, ConfirmFieldLen, confirmFieldLen)                                                 \
    X(E, Single, ConfirmFieldOffset, confirmFieldOffset)                                           \
    X(E, String, ConfirmStr, confirmStr)

ZYM_DECLARE_COMPANIONS(FdlStatus, ZYM_FDL_STATUS_NAMES);

} // namespace Hardware
