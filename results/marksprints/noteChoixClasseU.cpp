/*
 * Lets the user choose a class, a sequence, a subject, up to three sort keys and a minimum mark,
 * then prints or previews the matching marks sheet. The lists depend on each other: class and
 * sequence decide the subjects, and each sort key narrows the next. The flag pret_ silences the
 * change handlers while code fills the lists, so a handler that fills a list also calls its
 * dependants itself. On validation the choices are gathered into one parameter object, the rows
 * are read, and one of two report forms takes them over.
 */
#include "noteChoixClasseU.h"

#include "Dialogs.h"
#include "DonneesNotesClasse.h"
#include "EnteteDepuisConfiguration.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "SaisieNombre.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteFonctionReport.h"
#include "UniteImprimeNoteTouteLesSequences.h"
#include "imp_note_matiereU.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Turns a std::exception into an error box, so that it does not travel out of a slot into Qt's
// event loop. Exceptions of other types still pass through.
void Garde(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        MessageDlg(ExceptionMessage(e), TMsgDlgType::mtError, mbOK);
    }
}

QComboBox* Liste(QWidget* owner, const char* name)
{
    auto* c = new QComboBox(owner);
    c->setObjectName(QLatin1String(name));
    return c;
}

// The first item is selected at once, so a direction box has a value even if the user never
// touches it.
QComboBox* Sens(QWidget* owner, const char* name)
{
    QComboBox* c = Liste(owner, name);
    c->addItems({SensAscendant, SensDescendant});
    c->setCurrentIndex(0);
    return c;
}

// A blank item, then the items of `source` that are neither blank nor `sauf`.
void RemplirSauf(QComboBox* cible, const QComboBox* source, const QString& sauf)
{
    // The target is emptied before the source is read, so the two must be different boxes. With
    // the keys A, B, C in the source and B as sauf, the target gets blank, A, C.
    cible->clear();
    cible->addItem(QString());
    for (int i = 0; i < source->count(); ++i) {
        const QString t = source->itemText(i);
        if (!t.isEmpty() && t != sauf) cible->addItem(t);
    }
}

} // namespace

TNoteChoixClasse::TNoteChoixClasse(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("NoteChoixClasse"));
    CheckBoxUneFichePourToutesLesSequences = new QCheckBox(QStringLiteral("Une fiche pour toutes les séquences"), this);
    CheckBoxUneFichePourToutesLesSequences->setObjectName(QStringLiteral("CheckBoxUneFichePourToutesLesSequences"));
    CheckBoxUniquementEleveEnRegle = new QCheckBox(QStringLiteral("Elèves en règle uniquement"), this);
    CheckBoxUniquementEleveEnRegle->setObjectName(QStringLiteral("CheckBoxUniquementEleveEnRegle"));
    ComboBoxClasse = Liste(this, "ComboBoxClasse");
    ComboBoxSequence = Liste(this, "ComboBoxSequence");
    ComboBoxMatiere = Liste(this, "ComboBoxMatiere");
    ComboBoxCritere1 = Liste(this, "ComboBoxCritere1");
    ComboBoxSens1 = Sens(this, "ComboBoxSens1");
    ComboBoxCritere2 = Liste(this, "ComboBoxCritere2");
    ComboBoxSens2 = Sens(this, "ComboBoxSens2");
    ComboBoxCritere3 = Liste(this, "ComboBoxCritere3");
    ComboBoxSens3 = Sens(this, "ComboBoxSens3");
    JvValidateEditMinNote = new TChampReel(this);
    JvValidateEditMinNote->setObjectName(QStringLiteral("JvValidateEditMinNote"));
    // The minimum is limited to 0 to 20 with two decimals, and starts at 10.
    JvValidateEditMinNote->setRange(0, 20);
    JvValidateEditMinNote->setDecimals(2);
    JvValidateEditMinNote->setValue(10);
    CheckBox1 = new QCheckBox(QStringLiteral("Aperçu"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    BitBtn1 = CreerBouton(this, "BitBtn1", QStringLiteral("&Valider"));
    BitBtn2 = CreerBouton(this, "BitBtn2", QStringLiteral("&Fermer"));

    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Classe :"), ComboBoxClasse);
    f->addRow(QStringLiteral("Séquence :"), ComboBoxSequence);
    f->addRow(QStringLiteral("Matière :"), ComboBoxMatiere);
    // The key box gets two thirds of the stretch and the direction box one third.
    auto rangee = [](QComboBox* cle, QComboBox* sens) {
        auto* h = new QHBoxLayout;
        h->addWidget(cle, 2);
        h->addWidget(sens, 1);
        return h;
    };
    f->addRow(QStringLiteral("Critère de tri 1 :"), rangee(ComboBoxCritere1, ComboBoxSens1));
    f->addRow(QStringLiteral("Critère de tri 2 :"), rangee(ComboBoxCritere2, ComboBoxSens2));
    f->addRow(QStringLiteral("Critère de tri 3 :"), rangee(ComboBoxCritere3, ComboBoxSens3));
    f->addRow(QStringLiteral("Note minimale pour avoir la moyenne :"), JvValidateEditMinNote);
    auto* v = new QVBoxLayout(this);
    v->addWidget(CheckBoxUneFichePourToutesLesSequences);
    v->addWidget(CheckBoxUniquementEleveEnRegle);
    v->addLayout(f);
    v->addWidget(CheckBox1);
    v->addLayout(RangeeBoutons({BitBtn1}, BitBtn2));
    resize(520, 380);

    // Builds a slot from a method pointer. It checks pret_ at the moment of the signal, not when
    // the connection is made, and runs the method under Garde. This matters because
    // currentIndexChanged is also emitted when code changes the index.
    auto garde = [this](void (TNoteChoixClasse::*m)()) {
        return [this, m] {
            if (pret_) Garde([this, m] { (this->*m)(); });
        };
    };
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, garde(&TNoteChoixClasse::ComboBoxClasseChange));
    // Same handler as for the class, because the subject list depends on both choices.
    connect(ComboBoxSequence, &QComboBox::currentIndexChanged, this, garde(&TNoteChoixClasse::ComboBoxClasseChange));
    connect(ComboBoxCritere1, &QComboBox::currentIndexChanged, this, garde(&TNoteChoixClasse::ComboBoxCritere1Change));
    connect(ComboBoxCritere2, &QComboBox::currentIndexChanged, this, garde(&TNoteChoixClasse::ComboBoxCritere2Change));
    // clicked is emitted for user action and not by setChecked, so only a real click rebuilds the
    // sort keys.
    connect(CheckBoxUneFichePourToutesLesSequences, &QCheckBox::clicked, this,
            garde(&TNoteChoixClasse::CheckBoxUneFichePourToutesLesSequencesClick));
    connect(CheckBoxUniquementEleveEnRegle, &QCheckBox::clicked, this,
            garde(&TNoteChoixClasse::CheckBoxUneFichePourToutesLesSequencesClick));
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Garde([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::close);
    // Last step: the handlers may act only once all the boxes they use exist.
    pret_ = true;
}

TNoteChoixClasse::~TNoteChoixClasse()
{
    // Cleared first, because emptying the lists can change their index, and the handlers must not
    // run on a dialog that is being destroyed.
    pret_ = false;
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

// Fills the lists before the dialog is shown. The handlers stay silent throughout, so the subject
// list is left empty here and gets its items once the user makes a choice.
void TNoteChoixClasse::Preparer()
{
    pret_ = false;
    LoadComboboxCritere1();
    FillComboboxSessions(ComboBoxSequence, 1);
    MenuOuverture::ClassesEnseignant(ComboBoxClasse, -1);
    ListeVide::Attendre(ComboBoxMatiere, ComboBoxClasse);
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    MenuOuverture::Legende(this, QStringLiteral(" - Sélectionner la séquence, la classe et la matière."));
    pret_ = true;
}

void TNoteChoixClasse::Ouvrir(QWidget* owner)
{
    // The dialog lives on the stack for the time of the modal call; its destructor then frees the
    // class and subject lists.
    TNoteChoixClasse form(owner);
    form.Preparer();
    ShowModal(&form);
}

void TNoteChoixClasse::LoadComboboxCritere1()
{
    // The earlier state is restored rather than set to true: Preparer calls this while the flag is
    // false, and the handlers must remain silent until it has finished.
    const bool etait = pret_;
    pret_ = false;
    ComboBoxCritere1->clear();
    ComboBoxCritere1->addItem(CleTriNoms);
    // CleTriMoyenne is offered only for the single-sequence sheet, whose rows carry one mark
    // instead of six.
    if (!CheckBoxUneFichePourToutesLesSequences->isChecked()) ComboBoxCritere1->addItem(CleTriMoyenne);
    ComboBoxCritere1->addItem(CleTriSexe);
    ComboBoxCritere1->setCurrentIndex(0);
    // Called directly because the signal is silenced; otherwise the second and third lists would
    // keep keys from the earlier choice.
    ComboBoxCritere1Change();
    pret_ = etait;
}

void TNoteChoixClasse::ComboBoxCritere1Change()
{
    const bool etait = pret_;
    pret_ = false;
    // The key chosen first is left out of both lists, so that it cannot be picked twice. The third
    // box stays disabled until a second key is chosen.
    RemplirSauf(ComboBoxCritere2, ComboBoxCritere1, ComboBoxCritere1->currentText());
    RemplirSauf(ComboBoxCritere3, ComboBoxCritere1, ComboBoxCritere1->currentText());
    ComboBoxCritere2->setCurrentIndex(0);
    ComboBoxCritere3->setCurrentIndex(0);
    ComboBoxCritere3->setEnabled(false);
    ComboBoxSens3->setEnabled(false);
    pret_ = etait;
}

void TNoteChoixClasse::ComboBoxCritere2Change()
{
    const bool etait = pret_;
    pret_ = false;
    // Without a second key, the third goes back to its blank item as well as being disabled,
    // because getOrderByString reads the text of disabled boxes too.
    if (ComboBoxCritere2->currentText().isEmpty()) {
        ComboBoxCritere3->setCurrentIndex(0);
        ComboBoxCritere3->setEnabled(false);
        ComboBoxSens3->setEnabled(false);
    } else {
        // The source is the second list, which already lacks the first key, so the third list
        // excludes both. With keys A, B, C, and A then C chosen, blank and B remain.
        RemplirSauf(ComboBoxCritere3, ComboBoxCritere2, ComboBoxCritere2->currentText());
        if (!CheckBoxUneFichePourToutesLesSequences->isChecked()) {
            ComboBoxCritere3->setCurrentIndex(0);
            ComboBoxCritere3->setEnabled(true);
            ComboBoxSens3->setEnabled(true);
        }
    }
    pret_ = etait;
}

void TNoteChoixClasse::CheckBoxUneFichePourToutesLesSequencesClick()
{
    // Comes first because the set of keys depends on the check box. It also leaves the third key
    // disabled, so nothing below has to enable it when the sheet is for one sequence.
    LoadComboboxCritere1();
    const bool toutes = CheckBoxUneFichePourToutesLesSequences->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ComboBoxCritere1), static_cast<QWidget*>(ComboBoxSens1),
                       static_cast<QWidget*>(ComboBoxCritere2), static_cast<QWidget*>(ComboBoxSens2),
                       static_cast<QWidget*>(ComboBoxSequence)})
        w->setEnabled(!toutes);
    if (toutes) {
        ComboBoxCritere3->setEnabled(false);
        ComboBoxSens3->setEnabled(false);
    }
}

void TNoteChoixClasse::ComboBoxClasseChange()
{
    // If either choice is missing the subjects are cleared, so that a subject of the previous
    // class cannot stay selected.
    if (ComboBoxClasse->currentIndex() >= 0 && ComboBoxSequence->currentIndex() >= 0) LoadCOmboboxMatiere();
    else TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
}

void TNoteChoixClasse::LoadCOmboboxMatiere()
{
    // Emptied before the class is looked up, so the early return leaves an empty list and not an
    // outdated one.
    TCMatiere::FreeComboboxMatiere(ComboBoxMatiere);
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (!classe) return;
    const TLoginState& s = Session();
    // For the all-sequences sheet the sequence text is replaced by %, which in an SQL LIKE pattern
    // matches any text.
    const QString sequence =
        CheckBoxUneFichePourToutesLesSequences->isChecked() ? QStringLiteral("%") : ComboBoxSequence->currentText();
    // A teacher gets a list narrowed by his own login; other users get the subjects of the class
    // without that limit.
    if (s.IsEnseignant)
        TCMatiere::LoadComboboxMatiereByClasseAndEnseignantAndSequence(ComboBoxMatiere, s.Annee, classe->GetCode(), s.Login, sequence);
    else
        TCMatiere::LoadComboboxMatiereByClasseAndSequence(ComboBoxMatiere, s.Annee, classe->GetCode(), sequence);
    // No subject is preselected: the user has to pick one, and BitBtn1Click warns if that was not
    // done.
    ComboBoxMatiere->setCurrentIndex(-1);
}

QString TNoteChoixClasse::getOrderByString() const
{
    // The three pairs go in order of priority, and a key that was not chosen is passed as blank
    // text.
    return ClauseTriNotes({ComboBoxCritere1->currentText(), ComboBoxSens1->currentText()},
                          {ComboBoxCritere2->currentText(), ComboBoxSens2->currentText()},
                          {ComboBoxCritere3->currentText(), ComboBoxSens3->currentText()});
}

void TNoteChoixClasse::BitBtn1Click()
{
    if (MessageDlg(QStringLiteral("Ceci vous permet d'imprimer les notes des élèves dans une matière\r\n pour les séquences pour "
                                  "lesquelles les notes séquentielles ont déjà été calculées.\r\nConfirmez-vous cette opération?"),
                   TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
        return;
    // The selected object is checked as well as the count, since a filled list may still have
    // nothing selected.
    auto* classe = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex());
    if (ComboBoxClasse->count() == 0 || !classe) {
        MessageDlg(QStringLiteral("Aucune classe sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    auto* matiere = ItemObjectAs<TCMatiere>(ComboBoxMatiere, ComboBoxMatiere->currentIndex());
    if (ComboBoxMatiere->count() == 0 || !matiere) {
        MessageDlg(QStringLiteral("Aucune matière sélectionnée."), TMsgDlgType::mtWarning, mbOK);
        return;
    }
    TParamsNotesClasse p;
    p.CodeClasse = classe->GetCode();
    p.CodeMatiere = matiere->GetCode();
    p.Sequence = ComboBoxSequence->currentText();
    p.ToutesSequences = CheckBoxUneFichePourToutesLesSequences->isChecked();
    p.EnRegle = CheckBoxUniquementEleveEnRegle->isChecked();
    p.OrdreTri = getOrderByString();
    // Read once before the branch; the chosen form then takes ownership through the move, so
    // lignes is empty afterwards.
    std::unique_ptr<TClientDataSet> lignes = LireNotesClasse(p);
    const QString enseignant = EnseignantMatiereClasse(p.CodeClasse, p.CodeMatiere);
    const QString annee = Session().Annee;
    const double minimum = JvValidateEditMinNote->value();
    // Both ways work on a form held on the stack; the modal preview returns before that form goes
    // out of scope.
    auto montrer = [this](TQuickRep* rep) {
        if (CheckBox1->isChecked()) rep->PreviewModal();
        else rep->Print();
    };
    if (p.ToutesSequences) {
        TFormImprimeNoteTouteLesSequences form(this);
        form.SetDataSet(std::move(lignes));
        // Must be set before montrer, since the minimum is used row by row while the report
        // prints.
        form.MinNote = minimum;
        form.QRLabelAnnee->Caption = annee;
        form.QRLabelMatiere->Caption = matiere->GetLibelle();
        form.QRLabelClasse->Caption = p.CodeClasse;
        form.QRLabelEnseignant->Caption = enseignant;
        RemplirEnteteDepuisConfiguration(form.Entete, annee);
        form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
        montrer(form.QuickRep1);
    } else {
        Timp_note_matiere form(this);
        form.SetDataSet(std::move(lignes));
        form.Min_Note = minimum;
        form.QRLabelMatiere->Caption = matiere->GetLibelle();
        form.QRLabelClasse->Caption = p.CodeClasse;
        // Spaces are ignored for the comparison only: " 7 " prints as RATTRAPAGE, while any other
        // sequence, such as 3, prints exactly as it stands in the box.
        form.QRLabelSequence->Caption =
            p.Sequence.trimmed() == QLatin1String("7") ? QStringLiteral("RATTRAPAGE") : p.Sequence;
        form.QRLabelEnseignant->Caption = enseignant;
        RemplirEnteteDepuisConfiguration(form.Entete, annee);
        form.QRLabelProduit->Caption = LIBELLE_PRODUIT_LISTES;
        montrer(form.QuickRep1);
    }
}
