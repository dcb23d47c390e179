/*
 * Sends a JSON body by HTTP POST, with a Basic authorization header built from the stored user
 * name and password, and turns the raw reply into a TTalvenClientResponse.
 */
#include "UnitHttpRequestUtils.h"

#include "Http.h"

#include <QUrl>

TTalvenClient::TTalvenClient(const QString& UserName, const QString& Password) : FUserName(UserName), FPassword(Password)
{
}

QByteArray TTalvenClient::Authorization() const
{
    return QByteArrayLiteral("Basic ") + (FUserName + QLatin1Char(':') + FPassword).toUtf8().toBase64();
}

TTalvenClientResponse TTalvenClient::Post(const QString& urlpath, const QByteArray& params) const
{
    const QByteArray json = QByteArrayLiteral("application/json; charset=utf-8");
    const THttpReponse r = HttpPost(urlpath, params,
                                    {{QByteArrayLiteral("Accept"), json},
                                     {QByteArrayLiteral("Content-Type"), json},
                                     {QByteArrayLiteral("Authorization"), Authorization()}});
    // Where a redirect points, as a whole address: a relative one is read against the address posted to.
    QString redirection;
    // Without a Location the field stays empty. For a post to the path /a/send, a Location of
    // "done" gives /a/done, and one that is already absolute is kept.
    if (!r.Location.isEmpty()) redirection = QUrl(urlpath.trimmed()).resolved(QUrl(QString::fromUtf8(r.Location))).toString();
    return {r.Status >= 200 && r.Status < 300, QString::fromUtf8(r.Corps), r.Status, redirection};
}
