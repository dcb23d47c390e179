#include "CarteScolaireStandardU.h"

#include "QuickRep.h"
#include "UniteCEleve.h"

#include <cmath>

namespace {

// The national flag printed at the top of every card: three vertical bands with a star in the
// middle one.
QImage Drapeau()
{
    QImage image(90, 60, QImage::Format_RGB32);
    const QRgb vert = qRgb(0, 122, 94), rouge = qRgb(206, 17, 38), jaune = qRgb(252, 209, 22);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, x < 30 ? vert : x < 60 ? rouge : jaune);
    // A five-pointed star: ten corners, the outer ones on a circle of radius 11, the inner of 4.4.
    double px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 ? 4.4 : 11, a = -M_PI / 2 + k * M_PI / 5;
        px[k] = 45 + r * std::cos(a);
        py[k] = 31 + r * std::sin(a);
    }
    for (int y = 18; y < 44; ++y)
        for (int x = 32; x < 58; ++x) {
            bool dedans = false;  // crossings of a ray to the right
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) dedans = !dedans;
            if (dedans) image.setPixel(x, y, jaune);
        }
    return image;
}

} // namespace

TCarteScolaireStandard::TCarteScolaireStandard(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("CarteScolaireStandard"));
    QuickRep1 = new TQuickRep(this, QStringLiteral("QuickRep1"));
    QuickRep1->Page.PaperSize = psA4;
    QuickRep1->Page.Orientation = poPortrait;
    QuickRep1->Page.SetMargins(10, 10, 10, 10);
    QuickRep1->Page.Columns = 2;
    QuickRep1->Page.ColumnSpace = 20;
    QuickRep1->ReportTitle = QStringLiteral("Cartes d'identité scolaires");
    QuickRep1->PreviewMaximized = true;

    DetailBand1 = QuickRep1->AddBand(rbDetail, QStringLiteral("DetailBand1"), 55.0);
    DetailBand1->Color = Qt::white;
    DetailBand1->Frame.SetAll(true);
    DetailBand1->Frame.Style = Qt::DotLine;
    TQRBand* b = DetailBand1;

    auto image = [b](const char* name, double l, double t, double w, double h) {
        TQRImage* i = b->AddImage(QLatin1String(name), l, t, w, h);
        i->Stretch = true;
        return i;
    };
    const QColor teal(0, 128, 128);
    // Every text is fitted to its box (smaller down to 6 points, on two lines where the box holds
    // them, else cut with "…"): none runs past it, under the logo or the flag.
    auto caption = [b, teal](const char* name, const QString& text, double l, double t, double w, double h) {
        TQRLabel* c = b->AddLabel(QLatin1String(name), l, t, w, h, text);
        c->Font = {QStringLiteral("Arial Narrow"), 6, false, false, false, teal};
        c->FitText = true;
        return c;
    };
    auto champ = [b](const char* name, double l, double t, double w, double h, double size = 8) {
        TQRLabel* c = b->AddLabel(QLatin1String(name), l, t, w, h);
        c->Font = {QStringLiteral("Times New Roman"), size, true};
        c->FitText = true;
        return c;
    };
    // Back to front. Each value's box is as high as its row, so that a value made smaller stays on
    // its one line (cut with "…" when even 6 points cannot hold it). The logo stands at the right
    // of the card, under the names and beside the matricule, class, birth and sex values, which
    // end before it.
    image("QRImageLogo", 66.6, 28.4, 16.4, 16.4);
    caption("QRLabelCaptionNom", QStringLiteral("Nom/Name"), 26.5, 19.1, 15.1, 3.7);
    caption("QRLabelCaptionPrenom", QStringLiteral("Prénoms/G. Name"), 26.7, 23.0, 15.1, 3.7);
    caption("QRLabelCaptionClasse", QStringLiteral("Classe/Class"), 26.7, 31.0, 15.1, 3.7);
    caption("QRLabelCaptionSexe", QStringLiteral("Sexe/Sex"), 32.5, 42.9, 14.8, 3.7);
    caption("QRLabelCaptionDnais", QStringLiteral("Né(e) Le/Born On"), 32.5, 34.9, 14.8, 3.7);
    caption("QRLabelCaptionLnais", QStringLiteral("A/At"), 32.5, 38.9, 14.8, 3.7);
    caption("QRLabelCaptionMatricule", QStringLiteral("Mat./R. Number"), 26.7, 27.0, 14.8, 3.7);
    champ("QRLabelMatricule", 43.1, 27.0, 22.9, 4.0);
    champ("QRLabelNom", 43.1, 19.1, 40.2, 3.9, 9);
    champ("QRLabelPreNom", 43.4, 23.0, 40.0, 4.0);
    champ("QRLabelClasse", 43.1, 31.0, 22.0, 3.9);
    champ("QRLabelDnais", 49.2, 34.9, 16.8, 4.0);
    champ("QRLabelLnais", 49.2, 38.9, 16.8, 4.0);
    champ("QRLabelSexe", 49.2, 42.9, 16.8, 3.9);
    image("PhotoQRImage", 2.1, 16.1, 23.5, 23.8);
    champ("QRLabelNomResponsable", 2.1, 50.3, 36.2, 4.0);
    // The first two national lines stand beside the flag (34.4 to 53.7), the third under it.
    const struct { const char* name; double left, top, width; TAlignment align; } titres[] = {
        {"QRLabelTitre1FR", 2.1, 0.3, 31.8, taLeftJustify}, {"QRLabelTitre2FR", 2.4, 2.6, 31.5, taLeftJustify},
        {"QRLabelTitre3FR", 2.1, 5.0, 42.6, taLeftJustify}, {"QRLabelTitre1EN", 54.2, 0.3, 29.1, taRightJustify},
        {"QRLabelTitre2EN", 54.2, 2.6, 29.1, taRightJustify}, {"QRLabelTitre3EN", 48.4, 5.0, 34.9, taRightJustify}};
    for (const auto& t : titres) {
        TQRLabel* l = b->AddLabel(QLatin1String(t.name), t.left, t.top, t.width, 2.6);
        l->Font = {QStringLiteral("Arial Narrow"), 6};
        l->Alignment = t.align;
        l->FitText = true;
    }
    image("QRImageDrapeau", 34.4, 0.8, 19.3, 4.0)->Picture = Drapeau();
    // The school's names in their band, the French one over the English one, each on its own line
    // in narrow 6 points (whole for a name of 80 characters), cut with "…" when even that cannot
    // hold it.
    const struct { const char* name; double top; } noms[] = {{"QRLabelSchoolName", 7.5}, {"QRLabelSchoolNameEn", 9.95}};
    for (const auto& n : noms) {
        TQRLabel* ecole = b->AddLabel(QLatin1String(n.name), 2.4, n.top, 81.0, 2.45);
        ecole->Font = {QStringLiteral("Arial Narrow"), 6, true};
        ecole->Alignment = taCenter;
        ecole->Color = QColor(166, 202, 240);
        ecole->FitText = true;
    }
    TQRLabel* sic = b->AddLabel(QStringLiteral("QRLabelSIC"), 2.4, 12.6, 80.4, 3.3);
    sic->Font = {QStringLiteral("Arial"), 8, true};
    sic->Alignment = taCenter;
    sic->FitText = true;
    TQRLabel* annee = b->AddLabel(QStringLiteral("QRLabelSchoolYear"), 26.2, 15.9, 56.6, 3.2);
    annee->Font = {QStringLiteral("Arial"), 8, true};
    annee->Alignment = taCenter;
    annee->FitText = true;
    image("QRImageSchoolStamp", 16.4, 36.2, 15.9, 14.6);
    champ("QRLabelLeResponsable", 2.1, 40.0, 23.5, 4.0);
    image("SignatureQRImage", 2.1, 43.9, 23.5, 5.3);
    caption("QRLabelCaptionParents", QStringLiteral("Parents"), 32.5, 46.8, 14.8, 3.7);
    TQRLabel* parents = champ("QRLabelParentAndContact", 49.2, 46.8, 33.6, 6.6, 6);
    parents->WordWrap = true;

    QuickRep1->BeforePrint = [this](TQuickRep&, bool&) { QuickRep1BeforePrint(); };
    QuickRep1->OnNeedData = [this] { return QuickRep1NeedData(); };
    DetailBand1->BeforePrint = [this](TQRBand&, bool&) { DetailBand1BeforePrint(); };
}

TCarteScolaireStandard::~TCarteScolaireStandard() = default;

TQRLabel* TCarteScolaireStandard::Label(const char* name) const
{
    return QuickRep1->Find<TQRLabel>(QLatin1String(name));
}

TQRImage* TCarteScolaireStandard::Image(const char* name) const
{
    return QuickRep1->Find<TQRImage>(QLatin1String(name));
}

QString TCarteScolaireStandard::ParentsEtContact(const TCEleve& Eleve)
{
    QStringList parts;
    for (const QString& s : {Eleve.GetPere(), Eleve.GetMere(), Eleve.GetTelephone()})
        if (!s.isEmpty()) parts << s;
    return parts.join(QLatin1Char('/'));
}

void TCarteScolaireStandard::QuickRep1BeforePrint()
{
    eleve_count = 0;
}

bool TCarteScolaireStandard::QuickRep1NeedData()
{
    if (eleve_count >= ListeDesEleves.size()) return false;
    const TCEleve& e = *ListeDesEleves.at(eleve_count);
    Label("QRLabelMatricule")->Caption = e.GetMatricule();
    Label("QRLabelNom")->Caption = e.GetNom();
    Label("QRLabelPreNom")->Caption = e.GetPrenom();
    Label("QRLabelClasse")->Caption = e.GetClasse();
    Label("QRLabelSexe")->Caption = e.GetSexe();
    Label("QRLabelDnais")->Caption = e.GetDateNaissance().isValid() ? e.GetDateNaissance().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    Label("QRLabelLnais")->Caption = e.GetLieuNaissance();
    parenttxt = ParentsEtContact(e);
    Label("QRLabelParentAndContact")->Caption = parenttxt;
    // A student without a readable photo gets the default picture; the other cards print.
    Image("PhotoQRImage")->Picture = e.GetPhoto() && !e.GetPhoto()->isNull() ? *e.GetPhoto() : PhotoParDefaut;
    ++eleve_count;
    return true;
}

void TCarteScolaireStandard::DetailBand1BeforePrint()
{
    Label("QRLabelLeResponsable")->Caption = QualiteResponsable;
    Label("QRLabelNomResponsable")->Caption = NomResponsable;
    Image("SignatureQRImage")->Picture = SignatureTmpQRImage;
    Image("QRImageLogo")->Picture = QRImageLogoTmp;
    Image("QRImageSchoolStamp")->Picture = QRImageSchoolStampTmp;
    Label("QRLabelSchoolName")->Caption = SchoolName;
    Label("QRLabelSchoolNameEn")->Caption = SchoolNameEn;
    Label("QRLabelSIC")->Caption = SIDCardText;
    Label("QRLabelTitre1FR")->Caption = titre1FR;
    Label("QRLabelTitre2FR")->Caption = titre2FR;
    Label("QRLabelTitre3FR")->Caption = titre3FR;
    Label("QRLabelTitre1EN")->Caption = titre1EN;
    Label("QRLabelTitre2EN")->Caption = titre2EN;
    Label("QRLabelTitre3EN")->Caption = titre3EN;
    Label("QRLabelSchoolYear")->Caption = SchoolYear;
}
