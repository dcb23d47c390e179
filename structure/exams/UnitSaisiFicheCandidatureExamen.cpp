/*
 * Shows one candidacy in three groups of radio buttons and records the choices. Afficher must come
 * first: it keeps the candidacy, sets the BEPC mode and checks the items matching the stored
 * codes. Items and codes correspond by position, through the code lists below, and the mode
 * decides which list serves for the first optional test. On validation the checked positions are
 * turned back into codes in the candidacy, which is saved after a yes. The question, the journal
 * text and the final message take their wording from the captions of the checked items.
 */
#include "UnitSaisiFicheCandidatureExamen.h"

#include "DonneesExamens.h"
#include "Dialogs.h"
#include "GridList.h"
#include "LoginState.h"
#include "UniteCEleveExamen.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// A group box of radio buttons, numbered from 0, laid out over the given number of columns.
QGroupBox* GroupeRadio(QWidget* owner, const char* name, const QString& titre, const QStringList& items, int colonnes,
                       QButtonGroup*& groupe)
{
    auto* boite = new QGroupBox(titre, owner);
    boite->setObjectName(QLatin1String(name));
    groupe = new QButtonGroup(boite);
    groupe->setObjectName(QLatin1String(name) + QStringLiteral("Items"));
    auto* grille = new QGridLayout(boite);
    // The row count is rounded up and the items run down each column: 5 items over 2 columns give
    // (5 + 2 - 1) / 2 = 3 rows, so items 0 to 2 fill the first column and items 3 and 4 the
    // second.
    const int lignes = (int(items.size()) + colonnes - 1) / colonnes;
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], boite);
        b->setObjectName(QLatin1String(name) + QString::number(i));
        // The id of a button is its position in the items, which is what checkedId() returns and
        // button(index) expects.
        groupe->addButton(b, i);
        grille->addWidget(b, i % lignes, i / lignes);
    }
    return boite;
}

// Position of a code in its list, or the fallback when it is not there, so an empty or unknown
// code of an optional test ends on "Aucune".
int Position(const QStringList& codes, const QString& code, int sinon)
{
    const int i = int(codes.indexOf(code));
    return i >= 0 ? i : sinon;
}

// Each list must keep the order of the radio buttons, since one number is both the item id and the
// index of the code. "Aucune" has no entry: its position lies past the end, which reads back as an
// empty code.
const QStringList kEF1Bepc{QStringLiteral("DES"), QStringLiteral("MUS")};
const QStringList kEF1{QStringLiteral("D"), QStringLiteral("M"), QStringLiteral("E")};
const QStringList kEF2{QStringLiteral("P"), QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("I")};
// These are item ids, not list sizes: for the BEPC "Aucune" is still 3 although that list has two
// codes, because the "ESF" button is only hidden and keeps its id 2.
constexpr int kEF1Aucune = 3, kEF2Aucune = 4, kESF = 2;
} // namespace

TFormSaisiFicheCandidatureExamen::TFormSaisiFicheCandidatureExamen(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormSaisiFicheCandidatureExamen"));
    EPSRadioGroup = GroupeRadio(this, "EPSRadioGroup", QStringLiteral("EPS"), {QStringLiteral("Apte"), QStringLiteral("Inapte")}, 1,
                                EPSRadioGroupItems);
    EF1RadioGroup = GroupeRadio(this, "EF1RadioGroup", QStringLiteral("Epreuve Facultative 1"),
                                {QStringLiteral("Dessin"), QStringLiteral("Musique"), QStringLiteral("ESF"), QStringLiteral("Aucune")},
                                2, EF1RadioGroupItems);
    EF2RadioGroup = GroupeRadio(this, "EF2RadioGroup", QStringLiteral("Epreuve Facultative 2"),
                                {QStringLiteral("TP de Chimie"), QStringLiteral("TP de Physique"), QStringLiteral("TP de SVT"),
                                 QStringLiteral("Informatique"), QStringLiteral("Aucune")},
                                2, EF2RadioGroupItems);
    // Each group starts with one item checked. A button group is exclusive by default, so a click
    // moves the choice but cannot clear it.
    SetItemIndex(EPSRadioGroupItems, 0);
    SetItemIndex(EF1RadioGroupItems, kEF1Aucune);
    SetItemIndex(EF2RadioGroupItems, kEF2Aucune);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Valider"));
    BitBtn1->setDefault(true);
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(EPSRadioGroup);
    v->addWidget(EF1RadioGroup);
    v->addWidget(EF2RadioGroup);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    v->addLayout(boutons);
    resize(380, 330);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormSaisiFicheCandidatureExamen::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormSaisiFicheCandidatureExamen::BitBtn2Click);
}

int TFormSaisiFicheCandidatureExamen::ItemIndex(const QButtonGroup* groupe)
{
    return groupe->checkedId();
}

void TFormSaisiFicheCandidatureExamen::SetItemIndex(QButtonGroup* groupe, int index)
{
    // An index that has no button, such as -1, leaves the current choice unchanged.
    if (QAbstractButton* b = groupe->button(index)) b->setChecked(true);
}

QString TFormSaisiFicheCandidatureExamen::Legende(const QButtonGroup* groupe)
{
    const QAbstractButton* b = groupe->checkedButton();
    return b ? b->text() : QString();
}

int TFormSaisiFicheCandidatureExamen::EPSIndex(const QString& code) const
{
    // Any code but "I", an empty one included, shows as "Apte" and is therefore stored as "A" on
    // validation.
    return code == QLatin1String("I") ? 1 : 0;
}

int TFormSaisiFicheCandidatureExamen::EF1Index(const QString& code) const
{
    // The answer depends on the exam mode: "MUS" gives 1 for the BEPC, while for another exam it
    // is not in the list and gives 3, "Aucune".
    return Position(ExamenBEPC == 1 ? kEF1Bepc : kEF1, code, kEF1Aucune);
}

int TFormSaisiFicheCandidatureExamen::EF2Index(const QString& code) const
{
    return Position(kEF2, code, kEF2Aucune);
}

QString TFormSaisiFicheCandidatureExamen::CodeEPS(int index) const
{
    return index == 1 ? QStringLiteral("I") : QStringLiteral("A");
}

QString TFormSaisiFicheCandidatureExamen::CodeEF1(int index) const
{
    // value() gives an empty string outside the list, so item 3 is stored as no test in both
    // modes, and so is -1. Item 1 gives "MUS" for the BEPC and "M" otherwise.
    return (ExamenBEPC == 1 ? kEF1Bepc : kEF1).value(index);
}

QString TFormSaisiFicheCandidatureExamen::CodeEF2(int index) const
{
    return kEF2.value(index);
}

void TFormSaisiFicheCandidatureExamen::Afficher(TCEleveExamen* candidature)
{
    CEleveExamen = candidature;
    // Set before any item is chosen, because EF1Index picks its code list by this mode.
    ExamenBEPC = TCEleveExamen::EstBEPC(candidature->GetExamen()) ? 1 : 0;
    // The BEPC has no home-economics test and no second optional test.
    if (QAbstractButton* esf = EF1RadioGroupItems->button(kESF)) {
        // Both states are written, not just the BEPC one, so that showing another exam afterwards
        // brings the item back.
        esf->setVisible(ExamenBEPC == 0);
        esf->setEnabled(ExamenBEPC == 0);
    }
    EF2RadioGroup->setEnabled(ExamenBEPC == 0);
    SetItemIndex(EPSRadioGroupItems, EPSIndex(candidature->GetEPS()));
    SetItemIndex(EF1RadioGroupItems, EF1Index(candidature->GetEpreuveFacultative1()));
    // For the BEPC the second group keeps the item it had. Nothing reads it in that mode: the save
    // and the texts leave it out.
    if (ExamenBEPC == 0) SetItemIndex(EF2RadioGroupItems, EF2Index(candidature->GetEpreuveFacultative2()));
}

QString TFormSaisiFicheCandidatureExamen::Confirmation() const
{
    // Needs a candidacy whose student, exam and series are all set, as each is dereferenced here;
    // TexteJournal has the same need.
    const TCEleveExamen& c = *CEleveExamen;
    const TCEleve* e = c.GetEleve();
    QString texte = QStringLiteral("Confirmez-vous cette opération?\r\nFiche de candidature de l'élève ") + e->GetMatricule() +
                    QStringLiteral(" -- ") + e->GetNom() + QLatin1Char(' ') + e->GetPrenom() + QStringLiteral(" au ") +
                    c.GetExamen()->GetNom() + QStringLiteral(" Série ") + c.GetSerie()->GetNom() + QStringLiteral("\r\n") +
                    QStringLiteral("EPS :") + Legende(EPSRadioGroupItems) + QStringLiteral("\r\n");
    if (ExamenBEPC == 1) return texte + QStringLiteral("Epreuve Facultative  : ") + Legende(EF1RadioGroupItems);
    return texte + QStringLiteral("Epreuve Facultative 1 : ") + Legende(EF1RadioGroupItems) + QStringLiteral("\r\n") +
           QStringLiteral("Epreuve Facultative 2 : ") + Legende(EF2RadioGroupItems);
}

QString TFormSaisiFicheCandidatureExamen::TexteJournal() const
{
    const TCEleveExamen& c = *CEleveExamen;
    const TCEleve* e = c.GetEleve();
    QString texte = QStringLiteral("Edition de la fiche de candidature l'élève ") + e->GetMatricule() + QStringLiteral(" -- ") +
                    e->GetNom() + QLatin1Char(' ') + e->GetPrenom() + QStringLiteral("\r\n") + QStringLiteral("A l'Examen ") +
                    c.GetExamen()->GetNom() + QStringLiteral("\r\n") + QStringLiteral("Série ") + c.GetSerie()->GetNom() +
                    QStringLiteral("\r\n") + QStringLiteral("EPS : ") + Legende(EPSRadioGroupItems) + QStringLiteral("\r\n") +
                    QStringLiteral("Epreuve Facultative 1 : ") + Legende(EF1RadioGroupItems);
    if (ExamenBEPC == 0) texte += QStringLiteral("\r\n") + QStringLiteral("Epreuve Facultative 2 : ") + Legende(EF2RadioGroupItems);
    return texte;
}

void TFormSaisiFicheCandidatureExamen::BitBtn1Click()
{
    // Without a candidacy from Afficher there is nothing to write to.
    if (!CEleveExamen) return;
    CEleveExamen->SetEPS(CodeEPS(ItemIndex(EPSRadioGroupItems)));
    CEleveExamen->SetEpreuveFacultative1(CodeEF1(ItemIndex(EF1RadioGroupItems)));
    if (ExamenBEPC == 0) CEleveExamen->SetEpreuveFacultative2(CodeEF2(ItemIndex(EF2RadioGroupItems)));
    if (MessageDlg(Confirmation(), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // When the save returns false the form stays open with its choices; accept() is reached only
    // after a successful one.
    if (!EnregistrerCandidature(*CEleveExamen, {Session().Login, TexteJournal(), QStringLiteral("Modification"),
                                                QStringLiteral("Gestion des eleves")}))
        return;
    // Over the form, before it closes: the candidate, his exam and series, and his tests.
    const TCEleveExamen& c = *CEleveExamen;
    const TCEleve* e = c.GetEleve();
    // Passing all the strings to one arg() call fills the markers in a single pass, so a "%2"
    // inside a name would not be taken for a marker.
    QString texte = QStringLiteral("La fiche de candidature de l'élève %1 -- %2 %3 au %4, série %5, a été enregistrée :\r\nEPS : %6")
                        .arg(e->GetMatricule(), e->GetNom(), e->GetPrenom(), c.GetExamen()->GetNom(), c.GetSerie()->GetNom(),
                             Legende(EPSRadioGroupItems));
    if (ExamenBEPC == 1) texte += QStringLiteral("\r\nÉpreuve facultative : ") + Legende(EF1RadioGroupItems);
    else
        texte += QStringLiteral("\r\nÉpreuve facultative 1 : ") + Legende(EF1RadioGroupItems) + QStringLiteral("\r\nÉpreuve facultative 2 : ") +
                 Legende(EF2RadioGroupItems);
    MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
    accept();
}
