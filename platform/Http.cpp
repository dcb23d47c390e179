/*
 * Sends one HTTP POST and blocks the caller until the reply ends, running a nested event loop in
 * place of a callback. The reply's signals feed a bounded buffer, and the end of the exchange
 * leads either to a status, body and Location returned together, or to an exception with a French
 * message. A separate test tells whether an address uses unencrypted http.
 */
#include "Http.h"

#include "Exceptions.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace {

// What went wrong in an exchange, said in French (the network layer's own text is English).
QString RaisonReseau(QNetworkReply::NetworkError e)
{
    switch (e) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("Le serveur a refusé la connexion.");
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("Le serveur a fermé la connexion avant de répondre.");
    case QNetworkReply::HostNotFoundError: return QStringLiteral("Le serveur est introuvable (nom inconnu).");
    // The transfer timeout set by HttpPost makes Qt abort the reply, which can surface as
    // OperationCanceledError, hence the shared wording. The abort of an oversized body never gets
    // here: it throws its own message first.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return QStringLiteral("Le serveur ne répond pas (délai dépassé).");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("La connexion sécurisée a échoué : le certificat du serveur n'a pas été accepté.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError: return QStringLiteral("Le réseau n'est pas disponible.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError: return QStringLiteral("Le serveur mandataire (proxy) n'a pas pu être joint.");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolFailure: return QStringLiteral("La réponse du serveur n'a pas pu être lue.");
    default: return QStringLiteral("L'échange avec le serveur a échoué (erreur %1).").arg(int(e));
    }
}

} // namespace

bool AdresseHttpEnClair(const QString& adresse)
{
    return QUrl(adresse.trimmed()).scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
}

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
    // A redirect is the server's answer, not a new request: the body and the credentials go to the
    // address given only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The Authorization header is the program's own: a challenge gets no other credentials.
    QObject::connect(&manager, &QNetworkAccessManager::authenticationRequired, [](QNetworkReply*, QAuthenticator*) {});
    // Declared after the manager, so destroyed before it: the reply leaves its parent's children
    // and is not deleted twice.
    std::unique_ptr<QNetworkReply> reply(manager.post(request, corps));
    QByteArray recu;
    bool tropLong = false;
    auto lire = [&] {
        if (tropLong) return;
        // A length announced past the limit is refused before its body is read.
        const QVariant annoncee = reply->header(QNetworkRequest::ContentLengthHeader);
        // Room left under the limit: were it 100 bytes with 90 received, 10 more waiting would be
        // read and 11 would stop the exchange. This count is the only guard when no length is
        // announced.
        const qint64 place = TailleMaximaleReponseHttp - recu.size();
        if ((annoncee.isValid() && annoncee.toLongLong() > TailleMaximaleReponseHttp) || reply->bytesAvailable() > place) {
            // Set before the abort, which can emit signals at once and so re-enter this lambda.
            tropLong = true;
            reply->abort();
            return;
        }
        recu += reply->read(place);
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, lire);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, lire);
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply already finished would never quit the loop. User input stays out while waiting, but
    // timers and other events still run.
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Takes what is still buffered once the reply has finished.
    if (!tropLong) lire();
    if (tropLong)
        throw Exception(QStringLiteral("La réponse du serveur dépasse %1 Mo : l'échange a été interrompu.")
                            .arg(TailleMaximaleReponseHttp / (1024 * 1024)));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Without a status no HTTP answer came. A 404 or 500 has one, so it is returned for the caller
    // to judge.
    if (!status.isValid()) throw Exception(RaisonReseau(reply->error()));
    return {status.toInt(), recu, reply->rawHeader(QByteArrayLiteral("Location"))};
}
