/*
 * Lists the students of one level against an exam and series, opens the candidacy form of the
 * selected one and withdraws a candidate. The choices form two chains: the exam reloads the
 * series, and the section reloads the levels, which reload the classes. Both end in
 * RefreshCheckListBoxEleves, which discards the list and rebuilds it from the current state of the
 * widgets. The list items hold the TCEleveExamen objects, so a pointer taken from a line must not
 * outlive the next refresh. Preparer has to succeed before the dialog is shown.
 */
#include "UnitParamCandidatExamen.h"

#include "Dialogs.h"
#include "DonneesExamens.h"
#include "ExamensCommun.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "QuestionFermeture.h"
#include "TALVENFonctionsU.h"
#include "UnitSaisiFicheCandidatureExamen.h"
#include "UniteCClasse.h"
#include "UniteCEleveExamen.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QComboBox* Liste(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(name));
    return c;
}
} // namespace

TParamCandidatExamenForm::TParamCandidatExamenForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ParamCandidatExamenForm"));
    ComboBoxExamen = Liste(this, "ComboBoxExamen");
    ComboBoxSerie = Liste(this, "ComboBoxSerie");
    ComboBoxSection = Liste(this, "ComboBoxSection");
    ComboBoxNiveau = Liste(this, "ComboBoxNiveau");
    ComboBoxClasse = Liste(this, "ComboBoxClasse");
    EditMatricule = new QLineEdit(this);
    EditMatricule->setObjectName(QStringLiteral("EditMatricule"));
    Majuscules(EditMatricule, true);
    EditNom = new QLineEdit(this);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    CheckBoxElevesEnRegleUniquement = new QCheckBox(QStringLiteral("Élèves en règle uniquement"), this);
    CheckBoxElevesEnRegleUniquement->setObjectName(QStringLiteral("CheckBoxElevesEnRegleUniquement"));
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckListBoxCandidatExamen = new QListWidget(this);
    CheckListBoxCandidatExamen->setObjectName(QStringLiteral("CheckListBoxCandidatExamen"));
    CheckListBoxCandidatExamen->setFont(QFont(QStringLiteral("Liberation Mono")));
    LabelNbCandidat = new QLabel(this);
    LabelNbCandidat->setObjectName(QStringLiteral("LabelNbCandidat"));
    BitBtnEditeFiche = CreerBouton(this, "BitBtnEditeFiche", QStringLiteral("&Editer la fiche"));
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("Retirer des candidats"));
    BitBtnFermer = CreerBouton(this, "BitBtnFermer", QStringLiteral("&Fermer"));

    auto* choix = new QFormLayout;
    choix->addRow(QStringLiteral("Examen :"), ComboBoxExamen);
    choix->addRow(QStringLiteral("Série :"), ComboBoxSerie);
    choix->addRow(QStringLiteral("Section :"), ComboBoxSection);
    choix->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    choix->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    auto* filtres = new QFormLayout;
    filtres->addRow(QStringLiteral("Matricule :"), EditMatricule);
    filtres->addRow(QStringLiteral("Noms : "), EditNom);
    filtres->addRow(CheckBoxElevesEnRegleUniquement);
    auto* haut = new QHBoxLayout;
    haut->addLayout(choix, 1);
    haut->addLayout(filtres, 1);
    auto* v = new QVBoxLayout(this);
    v->addLayout(haut);
    v->addWidget(CheckListBoxCandidatExamen, 1);
    v->addWidget(LabelNbCandidat);
    v->addLayout(RangeeBoutons({BitBtnEditeFiche, BitBtn1}, BitBtnFermer));
    resize(900, 560);

    // currentIndexChanged is emitted for changes made by code as well as by the user, which is why
    // signals are blocked below while a combo is filled. Connecting last keeps the set-up above
    // from running a handler.
    connect(ComboBoxExamen, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxExamenChange);
    connect(ComboBoxSerie, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxSerieChange);
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxSectionChange);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, &TParamCandidatExamenForm::ComboBoxClasseChange);
    connect(EditMatricule, &QLineEdit::textChanged, this, &TParamCandidatExamenForm::EditMatriculeChange);
    connect(EditNom, &QLineEdit::textChanged, this, &TParamCandidatExamenForm::EditNomChange);
    connect(BitBtnEditeFiche, &QPushButton::clicked, this, &TParamCandidatExamenForm::BitBtnEditeFicheClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TParamCandidatExamenForm::BitBtn1Click);
    connect(BitBtnFermer, &QPushButton::clicked, this, &TParamCandidatExamenForm::BitBtnFermerClick);
}

TParamCandidatExamenForm::~TParamCandidatExamenForm()
{
    for (QComboBox* c : {ComboBoxExamen, ComboBoxSerie, ComboBoxSection, ComboBoxNiveau, ComboBoxClasse}) {
        // Emptying a combo moves its current index, and the handlers would then reload lists in a
        // form that is being destroyed. The child widgets still exist here, since Qt deletes them
        // only after this body has run.
        const QSignalBlocker bloque(c);
        FreeComboboxObjects(c);
    }
    FreeCheckListBoxObjects(CheckListBoxCandidatExamen);
}

bool TParamCandidatExamenForm::Preparer()
{
    if (!ChargerExamenEtSeries(ComboBoxExamen, ComboBoxSerie)) return false;
    {
        // Filling the combo and choosing its first line could each start the section handler;
        // blocked, the chain runs once, through the direct call below.
        const QSignalBlocker bloque(ComboBoxSection);
        TCSection::LoadCombobox(ComboBoxSection, Session().Annee, false);
        ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
    }
    // Fills the levels, the classes and the student list in turn, as each handler calls the next.
    // It also runs when there is no section.
    ComboBoxSectionChange();
    MenuOuverture::Legende(this, QStringLiteral(" Candidats aux examens"));
    return true;
}

void TParamCandidatExamenForm::ComboBoxExamenChange()
{
    ChargerSeriesExamen(ComboBoxExamen, ComboBoxSerie);
    // A direct call, because the refresh must not depend on the series index changing: two exams
    // can both end on series index 0, and Qt emits nothing when the index stays the same.
    ComboBoxSerieChange();
}

void TParamCandidatExamenForm::ComboBoxSectionChange()
{
    {
        // Both combos stay silent until the end of this block. Otherwise steps of the reload would
        // start ComboBoxNiveauChange or ComboBoxClasseChange with half-filled lists.
        const QSignalBlocker b1(ComboBoxNiveau), b2(ComboBoxClasse);
        const auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
        if (!section) {
            TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
            TCClasse::FreeComboboxClasse(ComboBoxClasse);
        } else {
            // The classes are left alone here: ComboBoxNiveauChange, called below, reloads or
            // empties them for the new level.
            TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, section->GetId());
            ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
        }
    }
    ComboBoxNiveauChange();
}

void TParamCandidatExamenForm::ComboBoxNiveauChange()
{
    {
        const QSignalBlocker bloque(ComboBoxClasse);
        const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
        if (!niveau) {
            TCClasse::FreeComboboxClasse(ComboBoxClasse);
        } else {
            TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau->GetCode(), true);
            ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
        }
    }
    ComboBoxClasseChange();
}

// Rebuilds the whole list from the widgets. The old objects are freed first and the selection is
// lost, so callers must have finished with what GetSelectedRow gave them.
void TParamCandidatExamenForm::RefreshCheckListBoxEleves()
{
    FreeCheckListBoxObjects(CheckListBoxCandidatExamen);
    const auto* examen = ItemObjectAs<TCExamen>(ComboBoxExamen, ComboBoxExamen->currentIndex());
    const auto* serie = ItemObjectAs<TCSerie>(ComboBoxSerie, ComboBoxSerie->currentIndex());
    const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    int candidats = 0;
    // Without an exam, a series and a level nothing is listed.
    if (examen && serie && niveau) {
        TFiltreCandidatures f;
        f.NumExamen = examen->GetId();
        f.NumSerie = serie->GetNum();
        f.CodeNiveau = niveau->GetCode();
        // CodeClasse keeps its initial value for index 0, which means all the classes, and for -1,
        // an empty combo. With index 2 the list is limited to the second real class.
        if (ComboBoxClasse->currentIndex() > 0)
            if (const auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex()))
                f.CodeClasse = classe->GetCode();
        f.EnRegleUniquement = CheckBoxElevesEnRegleUniquement->isChecked();
        f.Matricule = EditMatricule->text();
        f.Nom = EditNom->text();
        std::vector<std::unique_ptr<TCEleveExamen>> lignes;
        // The vector is declared outside the lambda so that the loop can read it; if the reading
        // stops before the assignment, it is still empty and no line is added.
        SansErreur([&] { lignes = LireCandidaturesNiveau(f, *examen, *serie); });
        for (auto& c : lignes) {
            // An identifier of 0 marks a student who has no candidacy yet; BitBtn1Click relies on
            // the same rule.
            const bool candidat = c->GetId() != 0;
            // The text is made before release(), which empties c. Inside the call below, the order
            // in which the arguments are evaluated is not fixed, and *c could be read when already
            // null.
            const QString texte = LigneCandidat(*c, true);
            AddItemObject(CheckListBoxCandidatExamen, texte, c.release(), false);
            // The tick only shows the registration: the user does not change it.
            QListWidgetItem* item = CheckListBoxCandidatExamen->item(CheckListBoxCandidatExamen->count() - 1);
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            item->setCheckState(candidat ? Qt::Checked : Qt::Unchecked);
            candidats += candidat;
        }
    }
    // The count covers candidates, not lines: 30 students with 12 ticked give "12 Candidats". 0
    // and 1 take the singular.
    LabelNbCandidat->setText(QString::number(candidats) + (candidats < 2 ? QStringLiteral(" Candidat") : QStringLiteral(" Candidats")));
}

TCEleveExamen* TParamCandidatExamenForm::GetSelectedRow() const
{
    for (int i = 0; i < CheckListBoxCandidatExamen->count(); ++i)
        if (CheckListBoxCandidatExamen->item(i)->isSelected()) return ItemObjectAs<TCEleveExamen>(CheckListBoxCandidatExamen, i);
    return nullptr;
}

void TParamCandidatExamenForm::BitBtnEditeFicheClick()
{
    TCEleveExamen* c = GetSelectedRow();
    if (!c) {
        MessageDlg(QStringLiteral("Veuillez sélectionner un élève afin de saisir sa fiche de candidature"), TMsgDlgType::mtError, mbOK);
        return;
    }
    {
        // The form works on the object held by the list. Its block ends before the refresh, so the
        // form is destroyed before that object is freed.
        TFormSaisiFicheCandidatureExamen fiche(this);
        fiche.Afficher(c);
        MenuOuverture::Legende(&fiche, QStringLiteral("Edition de la fiche de candidature à un examen"));
        ShowModal(&fiche);
    }
    RefreshCheckListBoxEleves();
}

void TParamCandidatExamenForm::BitBtn1Click()
{
    const TCEleveExamen* c = GetSelectedRow();
    if (!c || c->GetId() == 0) {
        MessageDlg(QStringLiteral("Aucun candidat sélectionné"), TMsgDlgType::mtError, mbOK);
        return;
    }
    const TCEleve* e = c->GetEleve();
    const QString eleve = e->GetMatricule() + QStringLiteral(" -- ") + e->GetNom() + QLatin1Char(' ') + e->GetPrenom();
    if (MessageDlgDefaut(QStringLiteral("Confirmez-vous le retrait de l'élève ") + eleve + QStringLiteral("\r\n") +
                             QStringLiteral(" De la liste des candidats au ") + c->GetExamen()->GetNom() + QStringLiteral(" Série ") +
                             c->GetSerie()->GetNom() + QStringLiteral("?"),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    const QString texte = QStringLiteral("Retrait de l'élève ") + eleve +
                          QStringLiteral(" de la liste des candidats à l'examen ") + ComboBoxExamen->currentText() +
                          QStringLiteral(" Série ") + ComboBoxSerie->currentText();
    // Built before the refresh because it reads c, which the refresh frees. Passing the three
    // strings in one arg() call also keeps a % in a name from being taken for a place marker.
    const QString message = QStringLiteral("L'élève %1 a été retiré de la liste des candidats au %2, série %3.")
                                .arg(eleve, c->GetExamen()->GetNom(), c->GetSerie()->GetNom());
    if (!RetirerCandidature(c->GetId(), {Session().Login, texte, QStringLiteral("Modification"), QStringLiteral("Gestion des eleves")}))
        return;
    RefreshCheckListBoxEleves();
    MessageDlg(message, TMsgDlgType::mtInformation, mbOK);
}

void RegisterParamCandidatExamen()
{
    // The form lives on the stack: its destructor frees the objects in the lists whether Preparer
    // fails or the dialog has been shown.
    MenuRegistry::Register(QStringLiteral("Saisirlesfichesdecandidaturauxexamens1"), [](const TMenuContext& c) {
        TParamCandidatExamenForm form(c.Owner);
        if (!form.Preparer()) return;
        ShowModal(&form);
    });
}
