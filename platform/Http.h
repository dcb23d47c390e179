#pragma once
// HTTP requests of the program (the photo service): one exchange at a time, waited for while the
// program's events keep turning. Certificates of https servers are checked as Qt Network checks
// them; a server whose certificate fails is not reached. No redirect is followed: the headers of a
// request (its credentials among them) reach only the address given, and a redirect is returned as
// the reply it is.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct THttpReponse {
    int Status = 0;       // the HTTP status code of the reply
    QByteArray Corps;     // the body of the reply, as received
    QByteArray Location;  // the Location header of a redirect, empty otherwise
};

using TEntetesHttp = QList<QPair<QByteArray, QByteArray>>;

// The largest reply body read, in bytes: far more than a service's answer needs; a larger reply is
// cut off there and the exchange fails.
constexpr qint64 TailleMaximaleReponseHttp = 4 * 1024 * 1024;

// Sends a POST of `corps` to `adresse` with the headers given and waits for the reply (at most
// `delaiMs` without any data moving). A reply with any status code is returned; a failure to reach
// the server or to complete the exchange (malformed address, refused connection, name resolution,
// secure-connection failure, time-out, a reply body past TailleMaximaleReponseHttp) raises
// Exception with a French message.
THttpReponse HttpPost(const QString& adresse, const QByteArray& corps, const TEntetesHttp& entetes,
                      int delaiMs = 60000);

// Whether an address is plain http, where what is sent (credentials included) travels unciphered.
bool AdresseHttpEnClair(const QString& adresse);
