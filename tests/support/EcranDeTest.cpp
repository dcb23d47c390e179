/*
 * Keeps the screen size a unit asks for during static initialisation, then writes it as a JSON
 * screen description for Qt's offscreen platform. The request must come before main() and the
 * configuration before the application object, because Qt reads QT_QPA_PLATFORM while building it.
 * Both steps share one zero-initialised aggregate, so a width or height of 0 means that no screen
 * was asked.
 */
#include "EcranDeTest.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Set before main() by a unit's initialiser: a plain aggregate, ready before any of them runs.
struct {
    int largeur;
    int hauteur;
} ecranDemande;

} // namespace

bool EcranDeTest(int largeur, int hauteur)
{
    ecranDemande.largeur = largeur;
    ecranDemande.hauteur = hauteur;
    // A result, though constant, lets the call initialise a namespace-scope variable, which is how
    // it runs before main().
    return true;
}

std::unique_ptr<QTemporaryDir> ConfigurerEcranDeTest()
{
    if (ecranDemande.largeur <= 0 || ecranDemande.hauteur <= 0) return nullptr;
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM");
    // An unset variable is taken as offscreen; another platform, or an offscreen value already
    // carrying options, is left untouched.
    if (!plateforme.isEmpty() && plateforme != "offscreen") return nullptr;
    auto dossier = std::make_unique<QTemporaryDir>();
    if (!dossier->isValid()) return nullptr;
    const QJsonObject ecran{{QStringLiteral("name"), QStringLiteral("EcranDeTest")},
                            {QStringLiteral("x"), 0},
                            {QStringLiteral("y"), 0},
                            {QStringLiteral("width"), ecranDemande.largeur},
                            {QStringLiteral("height"), ecranDemande.hauteur},
                            {QStringLiteral("logicalDpi"), 96},
                            {QStringLiteral("logicalBaseDpi"), 96},
                            {QStringLiteral("dpr"), 1.0}};
    const QJsonObject configuration{{QStringLiteral("screens"), QJsonArray{ecran}}};
    const QString chemin = dossier->filePath(QStringLiteral("ecran.json"));
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(configuration).toJson()) < 0) return nullptr;
    f.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + chemin.toLocal8Bit());
    return dossier;
}
