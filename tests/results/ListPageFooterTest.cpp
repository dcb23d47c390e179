// The page footer of the printed lists: a rule across the printable width over the product
// caption, the print date and the page number, on every page, the last one included.

#include "ResultsFixture.h"

#include "Imp_BilanPedagogiqueU.h"
#include "StatParMatiereU.h"
#include "UnitImpStatistiques.h"
#include "UnitImprimeEtatSaisieNotes.h"
#include "imp_listclasseU.h"
#include "imp_note_matiereU.h"
#include "list_eleveadmisU.h"

#include <functional>

namespace {

class ListPageFooter : public ResultsTest {};

// The results list's rows: enough students for two pages of its two columns.
std::unique_ptr<TClientDataSet> ResultRows(int n)
{
    QVector<QVector<QVariant>> rows;
    for (int i = 0; i < n; ++i) rows.append({QStringLiteral("E%1").arg(i), QStringLiteral("NOM%1").arg(i), QStringLiteral("Prénom"), 10.5, 1});
    auto d = std::make_unique<TClientDataSet>();
    d->SetData({QStringLiteral("mat"), QStringLiteral("nom"), QStringLiteral("pnom"), QStringLiteral("moyenne"), QStringLiteral("classe")}, rows);
    return d;
}

// Whether the page holds a horizontal rule as wide as the bands, at most 2 mm above the footer's
// page number and not below its top.
bool RegleDePied(const TQRPreparedPage& page, double largeur)
{
    const TQRPageItem* numero = page.Find(QStringLiteral("QRSysDataPage"));
    if (!numero) return false;
    for (const TQRPageItem& i : page.Items)
        if (i.Kind == TQRPageItem::ikShape && i.Shape == qrsHorLine && std::abs(i.Rect.width() - largeur) < 0.5 &&
            i.Rect.top() <= numero->Rect.top() + 1e-6 && i.Rect.top() >= numero->Rect.top() - 2)
            return true;
    return false;
}

} // namespace

TEST_F(ListPageFooter, EveryPageOfTheListsHasItsFooterRule)
{
    QObject owner;
    TClientDataSet vide;
    vide.SetData({QStringLiteral("code")}, {});
    const std::pair<const char*, std::function<TQuickRep*()>> listes[] = {
        {"results list",
         [&] {
             auto* f = new Tlist_eleveadmis(&owner);
             f->SetDataSet(ResultRows(150));
             return f->QuickRep1;
         }},
        {"general statistics",
         [&] {
             auto* f = new TFormImpStatistiques(&owner);
             f->CodeSession = QStringLiteral("S1");
             f->SetLignes({});
             return f->QuickRep1;
         }},
        {"statistics per subject",
         [&] {
             auto* f = new TImp_StatParMatiere(&owner);
             f->SetLignes({});
             return f->QuickRep1;
         }},
        {"results synthesis",
         [&] {
             auto* f = new TImp_BilanPedagogique(&owner);
             f->SetClasses({});
             return f->QuickRep1;
         }},
        {"marks-entry status",
         [&] {
             auto* f = new TFormImprimeEtatSaisieNotes(&owner);
             f->SetDataSet(std::make_unique<TClientDataSet>());
             return f->QuickRep1;
         }},
        {"marks per subject",
         [&] {
             auto* f = new Timp_note_matiere(&owner);
             f->SetDataSet(std::make_unique<TClientDataSet>());
             return f->QuickRep1;
         }},
        {"class list",
         [&] {
             auto* f = new Timp_listclasse(&owner);
             f->SetDataSet(&vide);
             return f->QuickRep1;
         }},
    };
    for (const auto& [nom, creer] : listes) {
        SCOPED_TRACE(nom);
        TQuickRep* rep = creer();
        const TQRPageModel m = rep->Prepare();
        ASSERT_FALSE(m.Pages.isEmpty());
        if (QLatin1String(nom) == QLatin1String("results list")) EXPECT_GE(m.PageCount(), 2);
        for (int p = 0; p < m.PageCount(); ++p) EXPECT_TRUE(RegleDePied(m.Pages[p], rep->Page.BandWidth())) << "page " << p + 1;
    }
}
