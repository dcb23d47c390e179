/*
 * Prints the staff list restricted to one department, grade or function. The criterion number, 0
 * to 2, picks a row of a fixed table that gives the menu item, the texts and the SQL condition;
 * Preparer fills the combo box to match. BitBtn1Click takes the key and name from the chosen
 * entry, PreparerImpression opens the query on the shared data module, and the report is shown in
 * a modal preview. The data sets have to stay open until that preview ends.
 */
#include "CriterImpressionListepersonnelU.h"

#include "Dialogs.h"
#include "EnteteListe.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCDepartement.h"
#include "UniteCFonctionPersonnel.h"
#include "UniteCGrade.h"
#include "imp_listenseignt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// One row per criterion. The condition is a fixed text: the chosen key reaches it as the bound
// parameter :id.
struct TCritere {
    const char* item;      // menu item
    QString invite;        // prompt
    QString legende;       // caption, after the application title
    QString refus;         // nothing selected
    QString titre;         // report title, before the entity's name
    QString condition;     // WHERE clause on the key
};

// The table is built at the first call and kept, so the returned reference stays valid. Its rows
// must keep the order used by the switches of Preparer and BitBtn1Click, and their number is
// repeated in the loop that registers the menu items.
const TCritere& Critere(int critere)
{
    static const TCritere criteres[] = {
        {"Pardpartement1", QStringLiteral("Sélectionnez un département : "), QStringLiteral(" Sélectionnez un Département"),
         QStringLiteral("Veuillez sélectionner un département."), QStringLiteral("Liste du personnel par département : "),
         QStringLiteral("WHERE E.dept = :id")},
        {"ParGrade1", QStringLiteral("Sélectionnez un grade : "), QStringLiteral(" Sélectionnez un grade"),
         QStringLiteral("Veuillez sélectionner un grade."), QStringLiteral("Liste du personnel par grade : "),
         QStringLiteral("WHERE E.id_grade = :id")},
        {"Parfonction1", QStringLiteral("Sélectionnez une fonction : "), QStringLiteral(" Sélectionnez une fonction"),
         QStringLiteral("Veuillez sélectionner une fonction."), QStringLiteral("Liste du personnel par fonction : "),
         QStringLiteral("WHERE E.id_fonction = :id")},
    };
    // Clamps instead of failing: -1 gives the department row, 7 the function row.
    return criteres[qBound(0, critere, 2)];
}
} // namespace

TCriterImpressionListepersonnelForm::TCriterImpressionListepersonnelForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("CriterImpressionListepersonnelForm"));
    LabelCritere = new QLabel(this);
    LabelCritere->setObjectName(QStringLiteral("LabelCritere"));
    ComboBoxCritere = new QComboBox(this);
    ComboBoxCritere->setObjectName(QStringLiteral("ComboBoxCritere"));
    BitBtn1 = new QPushButton(QStringLiteral("Valider"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Annuler"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BitBtn1);
    boutons->addWidget(BitBtn2);
    auto* v = new QVBoxLayout(this);
    v->addWidget(LabelCritere);
    v->addWidget(ComboBoxCritere);
    v->addLayout(boutons);
    resize(420, 130);
    connect(BitBtn1, &QPushButton::clicked, this, &TCriterImpressionListepersonnelForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TCriterImpressionListepersonnelForm::BitBtn2Click);
}

// The objects attached to the entries are freed while the combo box, a child of the form, still
// exists.
TCriterImpressionListepersonnelForm::~TCriterImpressionListepersonnelForm()
{
    ViderListe();
}

void TCriterImpressionListepersonnelForm::ViderListe()
{
    FreeComboboxObjects(ComboBoxCritere);
}

void TCriterImpressionListepersonnelForm::Ouvrir(QWidget* owner, int critere)
{
    TCriterImpressionListepersonnelForm form(owner);
    form.Preparer(critere);
    CenterForm(&form);
    ShowModal(&form);
}

void TCriterImpressionListepersonnelForm::Preparer(int c)
{
    critere = qBound(0, c, 2);
    const TCritere& k = Critere(critere);
    LabelCritere->setText(k.invite);
    MenuOuverture::Legende(this, k.legende);
    switch (critere) {
    case 0:
        TCDepartement::LoadCombobox(ComboBoxCritere, Session().Annee, false);
        break;
    case 1:
        LoadComboboxGrade(ComboBoxCritere, false);
        break;
    default:
        TCFonctionPersonnel::LoadComboboxFonctionPersonnel(ComboBoxCritere, false, false);
        break;
    }
    // Selects the first entry, or none (-1) when the box is empty, a case BitBtn1Click answers
    // with the refusal text.
    ComboBoxCritere->setCurrentIndex(ComboBoxCritere->count() > 0 ? 0 : -1);
    TQDataModule->CloseAllDataSet();
}

QString TCriterImpressionListepersonnelForm::Statement(int c)
{
    return TImp_ListePersonnelForm::Statement(Critere(c).condition);
}

// Returns a report the caller must delete. It is also a child of the form, but it is deleted at
// once if an exception occurs here, so that failed attempts do not pile up until the form closes.
TImp_ListePersonnelForm* TCriterImpressionListepersonnelForm::PreparerImpression(int id, const QString& nom)
{
    auto* rapport = new TImp_ListePersonnelForm(this);
    try {
        // For criterion 1 and an entry named "A2" the title is "Liste du personnel par grade :
        // A2".
        rapport->QRLabelTitre->Caption = Critere(critere).titre + nom;
        rapport->Entete.Remplir(Session().Annee);
        rapport->QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
        TTQDataModule::OpenChain(TQDataModule->SQLQueryDonnees1, TQDataModule->ClientDataSetDonnees1, Statement(critere),
                                 {{QStringLiteral("id"), id}});
        rapport->SetDataSet(TQDataModule->ClientDataSetDonnees1);
    } catch (...) {
        delete rapport;
        throw;
    }
    return rapport;
}

void TCriterImpressionListepersonnelForm::BitBtn1Click()
{
    const int index = ComboBoxCritere->currentIndex();
    if (ComboBoxCritere->count() == 0 || index < 0) {
        MessageDlg(Critere(critere).refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    int id = -1;
    QString nom;
    switch (critere) {
    case 0:
        if (auto* d = ItemObjectAs<TCDepartement>(ComboBoxCritere, index)) id = d->GetNum(), nom = d->GetNom();
        break;
    case 1:
        if (auto* g = ItemObjectAs<TCGrade>(ComboBoxCritere, index)) id = g->GetId(), nom = g->GetIntitule();
        break;
    default:
        if (auto* f = ItemObjectAs<TCFonctionPersonnel>(ComboBoxCritere, index)) id = f->GetId(), nom = f->GetNom();
        break;
    }
    if (MessageDlg(QStringLiteral("Confirmez-vous l'opération?"), TMsgDlgType::mtConfirmation, mbYesNo) != mrYes) return;
    // Deletes the report at the end of the click rather than with the form. Deleting a QObject
    // also removes it from its parent, so the form does not delete it a second time.
    std::unique_ptr<TImp_ListePersonnelForm> rapport(PreparerImpression(id, nom));
    rapport->QuickRep1->PreviewModal();
    // Closed only once PreviewModal has returned, because the report is bound to
    // ClientDataSetDonnees1.
    TQDataModule->CloseAllDataSet();
}

void RegisterCriterImpressionListepersonnel()
{
    // c is captured by value, so each callback keeps its own number after the loop has ended.
    for (int c = 0; c < 3; ++c)
        MenuRegistry::Register(QLatin1String(Critere(c).item),
                               [c](const TMenuContext& context) { TCriterImpressionListepersonnelForm::Ouvrir(context.Owner, c); });
}
