#pragma once
// The client of the suite's photo service: JSON posts with Basic authentication.

#include <QByteArray>
#include <QString>

struct TTalvenClientResponse {
    bool Success = false;   // the status code is from 200 to 299
    QString ResponseData;   // the reply body, read as UTF-8
    int StatusCode = 0;     // the HTTP status code of the reply
    QString Redirection;    // where a redirect pointed (not followed), as a whole address; empty otherwise
};

class TTalvenClient {
public:
    TTalvenClient(const QString& UserName, const QString& Password);

    // Posts the body to the address with the client's headers. A reply of any status is returned,
    // a success only for a 2xx status to the post itself (a redirect is not followed); a server
    // that cannot be reached, an exchange that fails or a reply too long raises Exception.
    TTalvenClientResponse Post(const QString& urlpath, const QByteArray& params) const;

    // "Basic " and the Base64 of the UTF-8 bytes of "user:password", on one line.
    QByteArray Authorization() const;

private:
    QString FUserName;
    QString FPassword;
};
