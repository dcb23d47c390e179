#pragma once
// Errors travel as exceptions carrying a French message, caught by the event handler that started
// the operation (which rolls back, plays the failure sound and shows the message).

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }
    QString Message;

private:
    std::string utf8_;
};

// An error reported by the database layer (connection refused, statement rejected, ...).
// Code is the server's or the client library's error number (0 when the error is the program's own).
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, int code = 0) : Exception(std::move(message)), Code(code) {}
    int Code = 0;
};

// A value that cannot be read as the type asked for.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A list index out of its range.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// The message of an exception of any kind, for the error dialogs.
inline QString ExceptionMessage(const std::exception& e)
{
    if (auto* ex = dynamic_cast<const Exception*>(&e)) return ex->Message;
    return QString::fromUtf8(e.what());
}

// Raises again, under the message given, an error caught on its way up. An error of the database
// stays one and keeps the server's code, so that a caller further up still knows a deadlock or a
// lost link for what it is (the write routine tries a deadlocked write once more).
[[noreturn]] inline void RelancerSous(const std::exception& e, const QString& message)
{
    if (auto* db = dynamic_cast<const EDatabaseError*>(&e)) throw EDatabaseError(message, db->Code);
    throw Exception(message);
}

// RelancerSous with the error's own text after the prefix.
[[noreturn]] inline void Relancer(const std::exception& e, const QString& prefixe = QString())
{
    RelancerSous(e, prefixe + ExceptionMessage(e));
}
