#include "Http.h"

#include "Exceptions.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

THttpReponse HttpPost(const QString& adresse, const QByteArray& corps, const TEntetesHttp& entetes, int delaiMs)
{
    const QUrl url(adresse, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        throw Exception(QStringLiteral("Adresse invalide : ") + adresse);
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    for (const auto& [nom, valeur] : entetes) request.setRawHeader(nom, valeur);
    request.setTransferTimeout(delaiMs);
    // The Authorization header is the program's own: a challenge gets no other credentials.
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, [](QNetworkReply*, QAuthenticator*) {});
    std::unique_ptr<QNetworkReply> reply(manager.post(request, corps));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) throw Exception(reply->errorString());
    return {status.toInt(), reply->readAll()};
}
