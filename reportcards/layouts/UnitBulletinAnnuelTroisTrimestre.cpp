/*
 * Sets up the Golden annual layout for three terms and keeps one start-up instance, to which the
 * thread's reference falls back when another layout it designates is destroyed.
 */
#include "UnitBulletinAnnuelTroisTrimestre.h"

#include "UniteFonctionReport.h"
#include "UniteFunctionsBulletin.h"

thread_local TFormBulletinAnnuelTroisTrimestre* FormBulletinAnnuelTroisTrimestre = nullptr;

namespace {
// The instance created at start-up, which the reference designates again when a printed one is freed.
TFormBulletinAnnuelTroisTrimestre* InstanceDemarrage = nullptr;
} // namespace

TFormBulletinAnnuelTroisTrimestre::~TFormBulletinAnnuelTroisTrimestre()
{
    // Comes before the fallback below, so that destroying the start-up instance itself leaves null
    // there.
    if (InstanceDemarrage == this) InstanceDemarrage = nullptr;
    if (FormBulletinAnnuelTroisTrimestre == this) FormBulletinAnnuelTroisTrimestre = InstanceDemarrage;
}

// Each position is the previous one plus its width (310 + 47 = 357, 404 + 37 = 441), so changing a
// width shifts those after it.
TFormBulletinAnnuelTroisTrimestre::TFormBulletinAnnuelTroisTrimestre(QObject* owner)
    : TFormBulletinAnnuelGoldenBase(owner, QStringLiteral("FormBulletinAnnuelTroisTrimestre"),
                                    {3, QStringLiteral("Trim"), QStringLiteral("QRShapeDetailNote"), {216, 263, 310}, 47,
                                     {357, 47}, {404, 37}, {441, 47}, {488, 30}, {518, 47}, {565, 47}, {612, 47}, {659, 97}})
{
    AlgoMoyenne = METHODE_MOYENNE_TRIM;
}

void CreerFormBulletinAnnuelTroisTrimestre(QObject* Owner)
{
    if (InstanceDemarrage) return;
    InstanceDemarrage = new TFormBulletinAnnuelTroisTrimestre(Owner);
    // Sets only the calling thread's copy, and keeps a layout already put there.
    if (!FormBulletinAnnuelTroisTrimestre) FormBulletinAnnuelTroisTrimestre = InstanceDemarrage;
}
