/*
 * Builds the fixed-size box with its picture and version label still empty;
 * TAccueil::Apropos2Click fills them before showing it. On show, the labels are placed beside the
 * picture and the box is centred before the base class handles the event.
 */
#include "AProposU.h"

#include "AccueilU.h"
#include "System.h"
#include "TALVENFonctionsU.h"

#include <QLabel>
#include <QPushButton>

TAPropos::TAPropos(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("APropos"));
    setWindowTitle(QStringLiteral("À propos de TALVEN Duruzi"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Closing the box deletes it, so a caller that looks at it afterwards needs a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(520, 420);

    Image1 = new TImageBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->Stretch = true;
    Image1->setGeometry(16, 16, 229, 115);
    LabelNom = new QLabel(QStringLiteral("TALVEN Duruzi"), this);
    LabelNom->setObjectName(QStringLiteral("LabelNom"));
    QFont gras = LabelNom->font();
    gras.setBold(true);
    gras.setPointSize(gras.pointSize() + 3);
    LabelNom->setFont(gras);
    LabelNom->setGeometry(0, 30, 260, 28);
    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(0, 64, 260, 20);

    QStringList lignes{QStringLiteral("Notes, bulletins et résultats des établissements secondaires bilingues."), QString(),
                       QStringLiteral("Construit avec :")};
    // An empty version also drops its leading space, giving "• Name (licence X)".
    for (const TBibliotheque& b : BibliothequesUtilisees())
        lignes << QStringLiteral("• ") + b.Nom + (b.Version.isEmpty() ? QString() : QLatin1Char(' ') + b.Version)
                      + QStringLiteral(" (licence ") + b.Licence + QLatin1Char(')');
    LabelBibliotheques = new QLabel(lignes.join(QLatin1Char('\n')), this);
    LabelBibliotheques->setObjectName(QStringLiteral("LabelBibliotheques"));
    LabelBibliotheques->setWordWrap(true);
    LabelBibliotheques->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelBibliotheques->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelBibliotheques->setGeometry(16, 145, 488, 220);

    BitBtn1 = new QPushButton(QStringLiteral("&Fermer"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setGeometry(410, 375, 95, 30);
    connect(BitBtn1, &QPushButton::clicked, this, &TAPropos::BitBtn1Click);
}

void TAPropos::FormShow()
{
    // The left edge comes from the picture, 16 + 229 = 245, and not from the labels' present
    // place, so showing the box again moves nothing. The zero left edges set in the constructor
    // are replaced here; the heights stay.
    const int x = Image1->x() + Image1->width();
    LabelNom->move(x, LabelNom->y());
    LabelVersion->move(x, LabelVersion->y());
}

void TAPropos::showEvent(QShowEvent* event)
{
    // Placed before the base class runs, so the box does not first appear with its labels over the
    // picture.
    FormShow();
    CenterForm(this);
    QDialog::showEvent(event);
}
