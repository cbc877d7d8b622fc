/*
 * Builds a tree of exception types on std::exception, so that one handler for Exception, or for a
 * family such as EStreamError, catches whatever lies below it. The message is set at construction,
 * formatted if need be, and its UTF-8 form is made when what() is first asked. Most types come
 * from a macro that takes over the base's constructors and adds the class name.
 */
#pragma once
// The platform's exception classes. Each carries a message; Create is the constructor with a
// message, CreateFmt the constructor with a format and its arguments.

#include <cstdint>
#include <exception>
#include <string>

#include "platform/rtl/Format.h"
#include "platform/rtl/String.h"

class Exception : public std::exception {
public:
  explicit Exception(const String& AMessage) : FMessage(AMessage) {}
  // Format runs here, at construction; a finished text goes through the constructor above and is
  // not read as a format.
  Exception(StringView AFormat, TVarRecs AArgs) : FMessage(Format(AFormat, AArgs)) {}
  ~Exception() override = default;

  const String& Message() const { return FMessage; }
  // Clearing FWhat makes what() convert the new text. A pointer that what() returned earlier must
  // not be used after this.
  void SetMessage(const String& AValue) {
    FMessage = AValue;
    FWhat.clear();
  }
  // Virtual, so a handler holding an Exception& still gets the name of the type thrown.
  virtual String ClassName() const { return u"Exception"; }
  const char* what() const noexcept override;

private:
  String FMessage;
  // Owns the bytes what() points to, and is mutable because what() is const. Empty means not
  // converted yet.
  mutable std::string FWhat;
};

// The base must be declared before the use, and the use supplies the closing semicolon. The u""
// prefix joins the stringized name into one UTF-16 literal.
#define KX_DECLARE_EXCEPTION(Name, Base)                           \
  class Name : public Base {                                       \
  public:                                                          \
    using Base::Base;                                              \
    String ClassName() const override { return u"" #Name; }        \
  }

KX_DECLARE_EXCEPTION(EAbort, Exception); // silent: the exception box shows nothing for it
KX_DECLARE_EXCEPTION(EHeapException, Exception);
KX_DECLARE_EXCEPTION(EOutOfMemory, EHeapException);
KX_DECLARE_EXCEPTION(EInvalidPointer, EHeapException);
KX_DECLARE_EXCEPTION(EInOutError, Exception);
KX_DECLARE_EXCEPTION(EExternal, Exception);
KX_DECLARE_EXCEPTION(EIntError, EExternal);
KX_DECLARE_EXCEPTION(EDivByZero, EIntError);
KX_DECLARE_EXCEPTION(ERangeError, EIntError);
KX_DECLARE_EXCEPTION(EIntOverflow, EIntError);
KX_DECLARE_EXCEPTION(EMathError, EExternal);
KX_DECLARE_EXCEPTION(EInvalidOp, EMathError);
KX_DECLARE_EXCEPTION(EZeroDivide, EMathError);
KX_DECLARE_EXCEPTION(EOverflow, EMathError);
KX_DECLARE_EXCEPTION(EUnderflow, EMathError);
KX_DECLARE_EXCEPTION(EAccessViolation, EExternal);
KX_DECLARE_EXCEPTION(EInvalidCast, Exception);
KX_DECLARE_EXCEPTION(EConvertError, Exception);
KX_DECLARE_EXCEPTION(EVariantError, Exception);
KX_DECLARE_EXCEPTION(EVariantTypeCastError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantInvalidOpError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantOverflowError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantBadVarTypeError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantBadIndexError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantArrayCreateError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantNotAnArrayError, EVariantError);
KX_DECLARE_EXCEPTION(EVariantArrayLockedError, EVariantError);
KX_DECLARE_EXCEPTION(EAssertionFailed, Exception);
KX_DECLARE_EXCEPTION(EPropertyError, Exception);
KX_DECLARE_EXCEPTION(EIntfCastError, Exception);
KX_DECLARE_EXCEPTION(EInvalidOperation, Exception);
KX_DECLARE_EXCEPTION(EListError, Exception);
KX_DECLARE_EXCEPTION(EStringListError, Exception);
KX_DECLARE_EXCEPTION(EComponentError, Exception);
// Also lies below EHeapException, so where both are caught the handler for this type must come
// first.
KX_DECLARE_EXCEPTION(EOutOfResources, EOutOfMemory);
KX_DECLARE_EXCEPTION(EStreamError, Exception);
KX_DECLARE_EXCEPTION(EFCreateError, EStreamError);
KX_DECLARE_EXCEPTION(EFOpenError, EStreamError);
KX_DECLARE_EXCEPTION(EFilerError, EStreamError);
KX_DECLARE_EXCEPTION(EReadError, EFilerError);
KX_DECLARE_EXCEPTION(EWriteError, EFilerError);
KX_DECLARE_EXCEPTION(EClassNotFound, EFilerError);
KX_DECLARE_EXCEPTION(EMethodNotFound, EFilerError);
KX_DECLARE_EXCEPTION(EInvalidImage, EFilerError);
KX_DECLARE_EXCEPTION(EResNotFound, Exception);
KX_DECLARE_EXCEPTION(EParserError, EConvertError);

// An operating-system error with its code.
class EOSError : public Exception {
public:
  using Exception::Exception;
  String ClassName() const override { return u"EOSError"; }
  // No constructor sets it: the code that throws fills it in after construction, and it is 0 until
  // then.
  std::uint32_t ErrorCode = 0;
};

// Raises the silent EAbort.
[[noreturn]] void Abort();

// Raises EAssertionFailed "<message> (<file>, line <n>)" when ACondition is false; an empty
// message reads "Assertion failed".
void Assert(bool ACondition, StringView AMessage = {}, const char* AFile = __builtin_FILE(),
            int ALine = __builtin_LINE());
