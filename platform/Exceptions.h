#pragma once
// Errors travel as exceptions carrying a French message, caught by the event handler that started
// the operation (which rolls back, plays the failure sound and shows the message).
//
// A refusal is not a failure: what was asked cannot be done as things stand now (another
// workstation changed, locked or took what the write needed meanwhile, the server ended a write in
// conflict with another one, the school year may not be written, a rule of the program forbids
// it). Its text says everything the user needs: it is shown alone, as a warning, never after the
// "Une erreur est survenue" of a failure. An exception is a refusal when its Refus flag is set
// (ERefus, and the database errors of a conflict between workstations).

#include <QString>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : Message(std::move(message)), utf8_(Message.toStdString()) {}
    const char* what() const noexcept override { return utf8_.c_str(); }
    QString Message;
    bool Refus = false;  // a refusal, not a failure (see above)

private:
    std::string utf8_;
};

// A refusal raised by the program (see above).
class ERefus : public Exception {
public:
    explicit ERefus(QString message) : Exception(std::move(message)) { Refus = true; }
};

// An error reported by the database layer (connection refused, statement rejected, ...).
// Code is the server's or the client library's error number (0 when the error is the program's own).
// A write that another workstation's write ended (a deadlock the server broke, 1213) or held up
// past the lock wait (1205) is a refusal: nothing is wrong, the user tries again.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, int code = 0) : Exception(std::move(message)), Code(code)
    {
        Refus = code == 1213 || code == 1205;
    }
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

// Whether the exception is a refusal (see above).
inline bool EstRefus(const std::exception& e)
{
    auto* ex = dynamic_cast<const Exception*>(&e);
    return ex && ex->Refus;
}

// Raises again, under the message given, an error caught on its way up. An error of the database
// stays one and keeps the server's code, so that a caller further up still knows a deadlock or a
// lost link for what it is (the write routine tries a deadlocked write once more). A refusal goes
// on as it came, under its own text: no message of a failure is put over it.
[[noreturn]] inline void RelancerSous(const std::exception& e, const QString& message)
{
    auto* db = dynamic_cast<const EDatabaseError*>(&e);
    if (EstRefus(e)) {
        if (db) throw EDatabaseError(db->Message, db->Code);
        throw ERefus(ExceptionMessage(e));
    }
    if (db) throw EDatabaseError(message, db->Code);
    throw Exception(message);
}

// RelancerSous with the error's own text after the prefix.
[[noreturn]] inline void Relancer(const std::exception& e, const QString& prefixe = QString())
{
    RelancerSous(e, prefixe + ExceptionMessage(e));
}
