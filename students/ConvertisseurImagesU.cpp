/*
 * Lets the user choose two folders and writes a BMP copy of each *.jpg file of the first into the
 * second. The constructor builds the dialog and wires its buttons; the two "..." buttons fill the
 * read-only path fields, and these fields are the state that the conversion later reads. The
 * conversion checks both paths, lists the source folder, converts file by file while moving a
 * progress display on, and ends with a message that gives the counts. A file that fails with a
 * standard exception is skipped, and its message is added to the closing warning.
 */
#include "ConvertisseurImagesU.h"

#include "Dialogs.h"
#include "Exceptions.h"
#include "ImageBmp.h"
#include "System.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString TitreDossier = QStringLiteral("Importer à partir du répertoire : ");

// File names are appended directly to the result, so it must end in a slash: "D:/photos" becomes
// "D:/photos/", while "D:/" is kept as it is.
QString AvecSeparateur(const QString& dossier)
{
    return dossier.endsWith(QLatin1Char('/')) ? dossier : dossier + QLatin1Char('/');
}

} // namespace

QString NomFichierBmp(const QString& nomJpeg)
{
    // replace() edits the string in place, hence the copy of the const argument. It changes each
    // occurrence, not just the ending: "a.jpg.JPG" gives "a.bmp.bmp".
    return QString(nomJpeg).replace(QStringLiteral(".jpg"), QStringLiteral(".bmp"), Qt::CaseInsensitive);
}

TConvertisseurImageForm::TConvertisseurImageForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ConvertisseurImageForm"));
    setWindowTitle(QStringLiteral("ConvertisseurImageForm"));
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    DossierSourceEdit = named(new QLineEdit(this), "DossierSourceEdit");
    // Read-only, so that a path comes from the folder picker and not from typing.
    DossierSourceEdit->setReadOnly(true);
    DossierDestinationEdit = named(new QLineEdit(this), "DossierDestinationEdit");
    DossierDestinationEdit->setReadOnly(true);
    Button1 = named(new QPushButton(QStringLiteral("..."), this), "Button1");
    Button2 = named(new QPushButton(QStringLiteral("..."), this), "Button2");
    ConvertirButton = named(new QPushButton(QStringLiteral("Convertir"), this), "ConvertirButton");
    FermerButton = named(new QPushButton(QStringLiteral("Fermer"), this), "FermerButton");

    auto ligne = [](QLineEdit* edit, QPushButton* bouton) {
        auto* h = new QHBoxLayout;
        h->addWidget(edit, 1);
        h->addWidget(bouton);
        return h;
    };
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Dossier source"), ligne(DossierSourceEdit, Button1));
    f->addRow(QStringLiteral("Dossier de destination"), ligne(DossierDestinationEdit, Button2));
    auto* b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(ConvertirButton);
    b->addWidget(FermerButton);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    v->addLayout(b);
    resize(560, 140);

    connect(Button1, &QPushButton::clicked, this, &TConvertisseurImageForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TConvertisseurImageForm::Button2Click);
    connect(ConvertirButton, &QPushButton::clicked, this, &TConvertisseurImageForm::ConvertirButtonClick);
    connect(FermerButton, &QPushButton::clicked, this, &QDialog::close);
}

void TConvertisseurImageForm::Ouvrir(QWidget* owner)
{
    // The dialog is a local object, so ShowModal has to hold here until it is closed.
    TConvertisseurImageForm form(owner);
    ShowModal(&form);
}

void TConvertisseurImageForm::Button1Click()
{
    const QString dossier = SelectDirectory(TitreDossier, DossierSourceEdit->text());
    // An empty answer means that no folder was chosen; the former path then stays.
    if (!dossier.isEmpty()) DossierSourceEdit->setText(dossier);
}

void TConvertisseurImageForm::Button2Click()
{
    const QString dossier = SelectDirectory(TitreDossier, DossierDestinationEdit->text());
    if (!dossier.isEmpty()) DossierDestinationEdit->setText(dossier);
}

void TConvertisseurImageForm::ConvertirButtonClick()
{
    if (DossierSourceEdit->text().isEmpty()) return ShowMessage(QStringLiteral("Veuillez indiquer le répertoire source."));
    if (DossierDestinationEdit->text().isEmpty())
        return ShowMessage(QStringLiteral("Veuillez indiquer le répertoire de destination."));
    const QString source = AvecSeparateur(DossierSourceEdit->text());
    const QString destination = AvecSeparateur(DossierDestinationEdit->text());
    const QList<TEntreeDossier> entrees = ChercherDansDossier(source, QStringLiteral("*.jpg"));
    if (entrees.isEmpty()) return ShowMessage(QStringLiteral("Aucun fichier trouvé"));
    int trouves = 0, convertis = 0;
    QStringList refus;  // one line per file left out, naming it
    {
        // The enclosing braces end the life of the progress object before the closing message is
        // shown.
        TProgression progression(QStringLiteral("Conversion des images"), int(entrees.size()));
        for (int i = 0; i < entrees.size(); ++i) {
            progression.Etape(i, int(entrees.size()), entrees[i].Nom);
            // A folder's name can match *.jpg too; it moves the progress on but is not counted as
            // found.
            if (entrees[i].Dossier) continue;
            ++trouves;
            // A damaged picture is left out, the others are still converted.
            try {
                ConvertirJpegEnBmp(source + entrees[i].Nom, destination + NomFichierBmp(entrees[i].Nom));
                // Reached only when the conversion did not throw: 5 pictures with one damaged give
                // 5 found, 4 converted and one line in refus.
                ++convertis;
            } catch (const std::exception& e) {
                refus << ExceptionMessage(e);
            }
        }
    }
    const QString bilan = QStringLiteral("Nombre d'images (JPG) trouvés: %1\nNombre d'images convertis: %2").arg(trouves).arg(convertis);
    if (refus.isEmpty()) return ShowMessage(bilan);
    MessageDlg(bilan + QStringLiteral("\n\nImages non converties :\n") + refus.join(QLatin1Char('\n')), TMsgDlgType::mtWarning, mbOK);
}
