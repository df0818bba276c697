// The run time's exceptions, conversions, formatting and file-name helpers.
// Text is single-byte code page 1250 throughout.
#pragma once

#include <cstdint>
#include <exception>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// Root of the run time's exception classes: a class name and a message.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    virtual const char* ClassName() const { return "Exception"; }
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

#define RTL_EXCEPTION_CLASS(Name, Base)                                                            \
    class Name : public Base {                                                                     \
    public:                                                                                        \
        using Base::Base;                                                                          \
        const char* ClassName() const override { return #Name; }                                   \
    }

RTL_EXCEPTION_CLASS(EInOutError, Exception);
RTL_EXCEPTION_CLASS(EConvertError, Exception);
RTL_EXCEPTION_CLASS(EAssertionFailed, Exception);
RTL_EXCEPTION_CLASS(EOSError, Exception);

#undef RTL_EXCEPTION_CLASS

// Class name and message of any exception: the run time's own, or a standard one by its type.
std::string ExceptionClassName(const std::exception& e);

// String to 32-bit signed integer: optional leading blanks, optional sign, decimal digits, or hex
// digits after "$", "x", "X", "0x" or "0X"; nothing after the digits; must fit in 32 bits.
bool TryStrToInt(std::string_view text, int32_t& value);
// As TryStrToInt; raises EConvertError "'%s' is not a valid integer value" when it does not
// convert.
int32_t StrToInt(std::string_view text);
// As TryStrToInt, giving Default when it does not convert.
int32_t StrToIntDef(std::string_view text, int32_t defaultValue);
std::string IntToStr(int64_t value);

// Format with %s, %d, %u, %x and %f, each with optional width and precision ("%2.1f", "%.8x").
using FormatArg = std::variant<int64_t, double, std::string_view>;
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

bool SameText(std::string_view a, std::string_view b);
std::string Trim(std::string_view text);

// File names in the system's form: "\", "/" and ":" separate folders. In the Linux part of a
// name (a name the platform handed out, or the folder of one, see LinuxFileNames.h) only "/" does.
std::string ExtractFilePath(std::string_view fileName); // up to and including the last separator
std::string ExtractFileName(std::string_view fileName);
std::string ExtractFileExt(std::string_view fileName); // from the last dot of the name, with it
std::string IncludeTrailingPathDelimiter(std::string_view path);
