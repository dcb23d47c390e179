// Component access by name, captions and pictures, and the hiding rule.

#include "UniteFunctionsBulletin.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "QuickRep.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"

#include <QLocale>
#include <QPainter>

namespace {
// A neutral silhouette until the main window gives its own picture.
QImage Silhouette()
{
    QImage image(105, 105, QImage::Format_RGB32);
    image.fill(QColor(225, 225, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 160, 160));
    p.drawEllipse(QRectF(34, 14, 37, 42));
    // This ellipse runs down to 132 in an image 105 high, so the lower edge cuts it and only the
    // shoulders show.
    p.drawEllipse(QRectF(14, 62, 77, 70));
    return image;
}

// Built on the first call and returned by reference, so that SetPhotoEleveParDefaut replaces the
// very picture the other routines read.
QImage& PhotoDefaut()
{
    static QImage photo = Silhouette();
    return photo;
}

// Called from the catch blocks below: the exception stops here, and the caller carries on with the
// rest of the card.
void Signaler(const std::exception& e)
{
    PlayFailureSound();
    MessageDlg(QStringLiteral("Une erreur est survenue. Opération annulée.\r\n") + ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
}

constexpr double HorsPage = 3000;  // pixels: beyond any printed width
} // namespace

TQRComponent* FindReportComponent(const TQuickRep* Form, const QString& Name)
{
    // A null form gives the same result as a missing component, so callers have one case to test.
    return Form ? Form->FindComponent(Name) : nullptr;
}

TQRComponent* GetReportComponent(const TQuickRep* Form, const QString& Name)
{
    return FindReportComponent(Form, Name);
}

void SetLabelCaption(TQuickRep* Form, const QString& Name, const QString& Text)
{
    try {
        // The cast also skips a component that bears the name but is not a label.
        if (auto* l = qobject_cast<TQRLabel*>(FindReportComponent(Form, Name))) l->Caption = Text;
    } catch (const std::exception& e) {
        Signaler(e);
    }
}

void SetImagePicture(TQuickRep* Form, const QString& Name, const QImage* Image, bool UseDefault)
{
    try {
        auto* i = qobject_cast<TQRImage*>(FindReportComponent(Form, Name));
        if (!i) return;
        // A null image counts as no image. The last branch clears the picture, otherwise the one
        // set for a previous student would stay.
        if (Image && !Image->isNull()) i->Picture = *Image;
        else if (UseDefault) i->Picture = PhotoDefaut();
        else i->Clear();
    } catch (const std::exception& e) {
        Signaler(e);
    }
}

// The shape is used without a null test, so callers look it up first, as HideClassProfile does.
void HideReportShape(TQRShape* Shape)
{
    Shape->BrushColor = Qt::white;
    Shape->PenColor = Qt::white;
    Shape->Frame.SetAll(false);
    Shape->SetLeftPx(HorsPage);
}

void HideReportLabel(TQRComponent* Label)
{
    Label->Frame.SetAll(false);
    // Takes any component: the frame and the position change for all, the caption only for a
    // label.
    if (auto* l = qobject_cast<TQRLabel*>(Label)) l->Caption.clear();
    Label->SetLeftPx(HorsPage);
}

void HideClassProfile(TQuickRep* Form)
{
    try {
        // These captions are only emptied and stay in place; the shapes below are also moved off
        // the page.
        for (const char* n : {"QRLabelTauxReussite", "QRLabelNombreMoyenne", "QRLabelEcartType", "TauxReussiteQRLabel",
                              "NombreMoyennesQRLabel", "EcartTypeQRLabel"})
            SetLabelCaption(Form, QString::fromLatin1(n), QString());
        for (const char* n : {"QRShapeTauxreussite", "QRShapeNBMoyenne", "QRShapeEcartType"})
            if (auto* s = qobject_cast<TQRShape*>(FindReportComponent(Form, QString::fromLatin1(n)))) HideReportShape(s);
        if (auto* v = FindReportComponent(Form, QStringLiteral("QRShapeVerticalClassProfile"))) v->SetHeightPx(51);
        for (const char* n : {"FormuleMoyQRLabel", "ExplicationMoyeenQRLabel"})
            if (auto* c = FindReportComponent(Form, QString::fromLatin1(n))) c->SetTopPx(c->TopPx() - 51);
    } catch (const std::exception& e) {
        Signaler(e);
    }
}

void SetPhotoEleveParDefaut(const QImage& Image)
{
    // A null image brings the silhouette back, so the default picture is not left null.
    PhotoDefaut() = Image.isNull() ? Silhouette() : Image;
}

QImage PhotoEleveParDefaut()
{
    return PhotoDefaut();
}

QString LangueClasse(const TCClasse* Classe)
{
    // A class without a language gives the same empty code as no class at all.
    return Classe && Classe->GetLangue() ? Classe->GetLangue()->GetCode() : QString();
}

