#pragma once
// HTTP requests of the program (the photo service): one exchange at a time, waited for while the
// program's events keep turning. Certificates of https servers are checked as Qt Network checks
// them; a server whose certificate fails is not reached.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct THttpReponse {
    int Status = 0;       // the HTTP status code of the reply
    QByteArray Corps;     // the body of the reply, as received
};

using TEntetesHttp = QList<QPair<QByteArray, QByteArray>>;

// Sends a POST of `corps` to `adresse` with the headers given and waits for the reply (at most
// `delaiMs` without any data moving). A reply with any status code is returned; a failure to reach
// the server or to complete the exchange (malformed address, refused connection, name resolution,
// secure-connection failure, time-out) raises Exception with the network layer's message.
THttpReponse HttpPost(const QString& adresse, const QByteArray& corps, const TEntetesHttp& entetes,
                      int delaiMs = 60000);
