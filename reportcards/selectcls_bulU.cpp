#include "selectcls_bulU.h"

#include "CartesBulletin.h"
#include "ChoixBulletin.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "ChoixDeLigne.h"
#include "GridList.h"
#include "ListeVide.h"
#include "LoginState.h"
#include "LotParallele.h"
#include "PdfUtils.h"
#include "PlaceGardee.h"
#include "QuickRep.h"
#include "SaisieNombre.h"
#include "ReportRender.h"
#include "DonneesSelectionBulletins.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCDevoir.h"
#include "UniteCEleve.h"
#include "UniteCSerie.h"
#include "UniteFonctionReport.h"
#include "UniteStatistiquesBulletin.h"
#include "UnitParametres.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableWidget>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace {

template <class W> W* Named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

void Avertir(const QString& texte) { MessageDlg(texte, TMsgDlgType::mtWarning, mbOK); }
void Erreur(const QString& texte) { MessageDlg(texte, TMsgDlgType::mtError, mbOK); }

// A part of a file name with the characters a file name may not hold replaced by "_".
QString NomFichierSur(QString texte)
{
    static const QRegularExpression interdits(QStringLiteral("[\\\\/:*?\"<>|]"));
    return texte.replace(interdits, QStringLiteral("_"));
}

// The whole number a range field holds; 0 when it holds none (the print refuses it).
int Entier(const TChampNombre* champ)
{
    double v = 0;
    return champ->Juger(v) == TRefusNombre::Aucun ? qRound(v) : 0;
}

} // namespace

TSelectcls_Bul::TSelectcls_Bul(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Selectcls_Bul"));
    ClientDataSet1 = new TClientDataSet(this);
    ClientDataSet1->setObjectName(QStringLiteral("ClientDataSet1"));

    RadioGroupSession = BoiteTypeBulletin(this, "RadioGroupSession", SessionSequentiel, SessionTrimestriel, SessionAnnuel,
                                          [this] { RadioGroupSessionClick(); });
    SessionLabel = Named(new QLabel(QStringLiteral("Séquence : "), this), "SessionLabel");
    // A pure drop-down list: a period is one of the listed values.
    ComboBoxSequenceTrimestre = Named(new QComboBox(this), "ComboBoxSequenceTrimestre");
    GarderPlacePeriode({SessionLabel, ComboBoxSequenceTrimestre});

    RadioGroup2 = Named(new QGroupBox(QStringLiteral("Critère de recherche"), this), "RadioGroup2");
    CritereCode = new QRadioButton(QStringLiteral("Code"), RadioGroup2);
    CritereLibelle = new QRadioButton(QStringLiteral("Libellé"), RadioGroup2);
    CritereNiveau = new QRadioButton(QStringLiteral("Niveau"), RadioGroup2);
    CritereCode->setChecked(true);
    auto* criteres = new QHBoxLayout(RadioGroup2);
    for (QRadioButton* b : {CritereCode, CritereLibelle, CritereNiveau}) {
        criteres->addWidget(b);
        connect(b, &QRadioButton::clicked, this, &TSelectcls_Bul::RadioGroup2Click);
    }
    Edit1 = Named(new QLineEdit(this), "Edit1");
    ComboBox3 = Named(new QComboBox(this), "ComboBox3");
    ComboBox3->hide();

    dbgrid1 = CreerGrilleListe(this, "dbgrid1",
                               {QStringLiteral("Code"), QStringLiteral("Libellé"), QStringLiteral("Niveau"), QStringLiteral("Effectif")});
    CheckBoxAppercu = Named(new QCheckBox(QStringLiteral("Aperçu"), this), "CheckBoxAppercu");
    CheckBoxAppercu->setChecked(true);
    CheckBoxElevesEnRegleUniquement = Named(new QCheckBox(QStringLiteral("Eff=Elv en rgl"), this), "CheckBoxElevesEnRegleUniquement");
    CheckBoxElevesEnRegleUniquement->setChecked(true);
    CheckBoxLimite = Named(new QCheckBox(QStringLiteral("Limiter l'intervalle d'impression?"), this), "CheckBoxLimite");
    Label1 = Named(new QLabel(QStringLiteral("Début :"), this), "Label1");
    // The range: whole numbers up to 99999; a value refused is told and the field shows again
    // what it showed.
    JvValidateEditDebut = Named(new TChampNombre(this, 0, 99999, 0, QStringLiteral("Début")), "JvValidateEditDebut");
    JvValidateEditDebut->setText(QStringLiteral("1"));
    JvValidateEditDebut->setEnabled(false);
    Label2 = Named(new QLabel(QStringLiteral("Nombre de bulletins à imprimer :"), this), "Label2");
    JvValidateEditFin = Named(new TChampNombre(this, 0, 99999, 0, QStringLiteral("Nombre de bulletins à imprimer")), "JvValidateEditFin");
    JvValidateEditFin->setText(QStringLiteral("300"));
    JvValidateEditFin->setEnabled(false);
    CheckSectionAnglophone = Named(CaseMatieresReussies(this), "CheckSectionAnglophone");
    Label3 = Named(new QLabel(QStringLiteral("Note minimale de réussite :"), this), "Label3");
    JvValidateEditMinAvrgMark = Named(ChampNoteMinimale(this), "JvValidateEditMinAvrgMark");
    RadioGroupDestination = Named(new QGroupBox(QStringLiteral("Destination"), this), "RadioGroupDestination");
    DestinationImprimante = new QRadioButton(QStringLiteral("Imprimante"), RadioGroupDestination);
    DestinationPDF = new QRadioButton(QStringLiteral("PDF"), RadioGroupDestination);
    DestinationImprimante->setChecked(true);
    auto* destinations = new QHBoxLayout(RadioGroupDestination);
    destinations->addWidget(DestinationImprimante);
    destinations->addWidget(DestinationPDF);
    CheckBoxAfficheNoteEvaluation =
        Named(new QCheckBox(QStringLiteral("Avec note des évaluations"), this), "CheckBoxAfficheNoteEvaluation");
    CheckBoxAfficheNoteEvaluation->hide();
    CheckBoxDetailBulAnnuelTrimestre =
        Named(new QCheckBox(QStringLiteral("Uniquement détails trimestres"), this), "CheckBoxDetailBulAnnuelTrimestre");
    CheckBoxDetailBulAnnuelTrimestre->hide();
    BitBtn4 = Named(new QPushButton(QStringLiteral("Fermer"), this), "BitBtn4");

    auto* grid = new QGridLayout(this);
    grid->addWidget(RadioGroupSession, 0, 0, 1, 4);
    grid->addWidget(SessionLabel, 1, 0);
    grid->addWidget(ComboBoxSequenceTrimestre, 1, 1);
    grid->addWidget(RadioGroup2, 2, 0, 1, 4);
    grid->addWidget(Edit1, 3, 0, 1, 4);
    grid->addWidget(ComboBox3, 3, 0, 1, 4);
    grid->addWidget(dbgrid1, 4, 0, 1, 4);
    grid->addWidget(CheckBoxAppercu, 5, 0);
    grid->addWidget(CheckBoxElevesEnRegleUniquement, 5, 1);
    grid->addWidget(CheckBoxAfficheNoteEvaluation, 5, 2);
    grid->addWidget(CheckBoxDetailBulAnnuelTrimestre, 5, 3);
    grid->addWidget(CheckBoxLimite, 6, 0, 1, 2);
    grid->addWidget(Label1, 7, 0);
    grid->addWidget(JvValidateEditDebut, 7, 1);
    grid->addWidget(Label2, 7, 2);
    grid->addWidget(JvValidateEditFin, 7, 3);
    grid->addWidget(CheckSectionAnglophone, 8, 0, 1, 2);
    grid->addWidget(Label3, 8, 2);
    grid->addWidget(JvValidateEditMinAvrgMark, 8, 3);
    grid->addWidget(RadioGroupDestination, 9, 0, 1, 3);
    grid->addWidget(BitBtn4, 9, 3);
    // What the kind of card or the search criterion hides or shows keeps its room (the search
    // field and the level list share theirs), and the period's label the width of its longest
    // caption: the list of classes and the boxes below stay in place.
    GarderPlace({Edit1, ComboBox3, CheckBoxAfficheNoteEvaluation, CheckBoxDetailBulAnnuelTrimestre});
    GarderLargeur(SessionLabel, {QStringLiteral("Séquence : "), QStringLiteral("Séquence"), QStringLiteral("Trimestre")});

    connect(Edit1, &QLineEdit::textChanged, this, &TSelectcls_Bul::Rafraichirtab);
    connect(ComboBox3, qOverload<int>(&QComboBox::activated), this, &TSelectcls_Bul::Rafraichirtab);
    connect(CheckBoxElevesEnRegleUniquement, &QCheckBox::clicked, this, &TSelectcls_Bul::Rafraichirtab);
    connect(CheckBoxLimite, &QCheckBox::clicked, this, &TSelectcls_Bul::CheckBoxLimiteClick);
    connect(CheckSectionAnglophone, &QCheckBox::clicked, this, &TSelectcls_Bul::CheckSectionAnglophoneClick);
    connect(dbgrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSelectcls_Bul::Dbgrid1TitleClick);
    // A double click on a class, or Return on the class chosen, prints its cards.
    ChoixDeLigne(dbgrid1, [this] { Dbgrid1DblClick(); });
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

TSelectcls_Bul::~TSelectcls_Bul() = default;

int TSelectcls_Bul::TypeSession() const
{
    return TypeBulletinCoche(SessionTrimestriel, SessionAnnuel);
}

void TSelectcls_Bul::SetTypeSession(int type)
{
    CocherTypeBulletin(type, SessionSequentiel, SessionTrimestriel, SessionAnnuel);
    RadioGroupSessionClick();
}

void TSelectcls_Bul::Preparer()
{
    Trisens = QStringLiteral("ASC");
    Trich = QStringLiteral("ordre");
    const QList<QPair<QString, QString>> niveaux = LireNiveauxBulletins();
    ListeVide::Signaler(ComboBox3, ListeVide::Niveaux());
    ComboBox3->clear();
    for (const auto& n : niveaux) ComboBox3->addItem(n.second, n.first);
    ComboBox3->setCurrentIndex(ComboBox3->count() > 0 ? 0 : -1);
    SessionLabel->setText(QStringLiteral("Séquence : "));
    FillComboboxSessions(ComboBoxSequenceTrimestre, 0);
    ComboBoxSequenceTrimestre->setCurrentIndex(0);
    CritereCode->setChecked(true);
    SessionSequentiel->setChecked(true);
    Edit1->show();
    Edit1->clear();
    Rafraichirtab();
    setWindowTitle(QStringLiteral("Sélectionner une classe"));
}

void TSelectcls_Bul::Ouvrir(QWidget* owner)
{
    auto* form = new TSelectcls_Bul(owner);
    form->Preparer();
    ShowModal(form);
    delete form;
}

void TSelectcls_Bul::Rafraichirtab()
{
    TFiltreClassesBulletins f;
    f.EnRegle = CheckBoxElevesEnRegleUniquement->isChecked();
    f.ParNiveau = CritereNiveau->isChecked();
    f.Niveau = ComboBox3->currentData().toString();
    f.Texte = Edit1->text().toUpper();
    f.ParCode = CritereCode->isChecked();
    f.Trich = Trich;
    f.Trisens = Trisens;
    ListeVide::Signaler(dbgrid1, ListeVide::Recherche(ListeVide::Classes(), f.ParNiveau ? QString() : f.Texte));
    const std::unique_ptr<TClientDataSet> lignes = LireClassesBulletins(f);
    ClientDataSet1->SetData(lignes->FieldNames(), lignes->Rows());

    const TClientDataSet* d = ClientDataSet1;
    const QStringList champs = d->FieldNames();
    const int cols[] = {int(champs.indexOf(QStringLiteral("code"))), int(champs.indexOf(QStringLiteral("lib"))),
                        int(champs.indexOf(QStringLiteral("niv"))), int(champs.indexOf(QStringLiteral("effectif")))};
    dbgrid1->setRowCount(0);
    dbgrid1->setRowCount(d->RecordCount());
    for (int r = 0; r < d->RecordCount(); ++r)
        for (int c = 0; c < 4; ++c) dbgrid1->setItem(r, c, new QTableWidgetItem(d->Rows()[r][cols[c]].toString()));
    if (d->RecordCount() > 0) dbgrid1->setCurrentCell(0, 0);
}

void TSelectcls_Bul::RadioGroupSessionClick()
{
    const int type = TypeSession();
    SessionLabel->setVisible(type != CARTE_ANNEE);
    ComboBoxSequenceTrimestre->setVisible(type != CARTE_ANNEE);
    ComboBoxSequenceTrimestre->clear();
    if (type == CARTE_SEQUENCE) {
        SessionLabel->setText(QStringLiteral("Séquence"));
        for (int i = 1; i <= 6; ++i) ComboBoxSequenceTrimestre->addItem(QString::number(i));
    } else if (type == CARTE_TRIMESTRE) {
        SessionLabel->setText(QStringLiteral("Trimestre"));
        for (int i = 1; i <= 3; ++i) ComboBoxSequenceTrimestre->addItem(QString::number(i));
    }
    ComboBoxSequenceTrimestre->setCurrentIndex(ComboBoxSequenceTrimestre->count() > 0 ? 0 : -1);
    CheckBoxAfficheNoteEvaluation->setVisible(type == CARTE_TRIMESTRE);
    CheckBoxAfficheNoteEvaluation->setEnabled(type == CARTE_TRIMESTRE);
    CheckBoxDetailBulAnnuelTrimestre->setVisible(type == CARTE_ANNEE);
}

void TSelectcls_Bul::RadioGroup2Click()
{
    const bool niveau = CritereNiveau->isChecked();
    Edit1->setVisible(!niveau);
    ComboBox3->setVisible(niveau);
    if (!niveau) {
        const QSignalBlocker bloque(Edit1);
        Edit1->clear();
    }
    Rafraichirtab();
}

void TSelectcls_Bul::CheckBoxLimiteClick()
{
    const bool limite = CheckBoxLimite->isChecked();
    JvValidateEditDebut->setEnabled(limite);
    JvValidateEditFin->setEnabled(limite);
    JvValidateEditDebut->setText(limite ? QStringLiteral("1") : QString());
    JvValidateEditFin->setText(limite ? QStringLiteral("300") : QString());
}

void TSelectcls_Bul::CheckSectionAnglophoneClick()
{
    BasculerNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark);
}

void TSelectcls_Bul::Dbgrid1TitleClick(int column)
{
    static const char* champs[] = {"code", "lib", "ordre", "effectif"};
    if (column < 0 || column > 3) return;
    BasculerTri(Trich, Trisens, QLatin1String(champs[column]), QStringLiteral("ASC"), QStringLiteral("DESC"));
    Rafraichirtab();
}

void TSelectcls_Bul::Dbgrid1DblClick()
{
    try {
        if (CheckBoxAfficheNoteEvaluation->isChecked()) {
            if (TypeSession() == CARTE_TRIMESTRE) PrintTermReportWithDetail();
        } else {
            PrintClassReport();
        }
    } catch (const Exception& e) {
        MessageDlg(e.Message, TMsgDlgType::mtError, mbOK);
    }
}

void TSelectcls_Bul::PrintClassReport() { Imprimer(false); }

void TSelectcls_Bul::PrintTermReportWithDetail() { Imprimer(true); }

namespace {

// The students of a class whose cards are printed, in alphabetical order: those in good standing
// (or who paid the minimum instalment the settings require), within the range of the list.
QVector<TEleveCarteBulletin> ElevesDeLaClasse(const QString& codeClasse, double versementMin, bool enRegleSeulement, bool limite,
                                              int debut, int nombre)
{
    return LireElevesCartesBulletin(codeClasse, versementMin, enRegleSeulement, limite, debut, nombre);
}

}  // namespace

// Everything one class print reads and makes, from the choices of the dialog to the merged file.
// Its members are declared in the order the run makes them, so they go in the reverse order.
struct TSelectcls_Bul::TImpression {
    // One read of each setting, of each grading scale and of the server's clock for the whole print.
    const TMemoiresLot memoires;
    bool avecEvaluations = false;
    QString codeClasse, texte, annee;
    int type = 0;
    bool limite = false;
    int debut = 0, nombre = 0;
    QVector<TEleveCarteBulletin> eleves;
    double noteReussite = -1;
    int periode = -1;
    TContexteCarte ctx;
    std::unique_ptr<TCClasse> classe;
    bool pdf = false;
    QString cible;
    std::unique_ptr<TPdfBatch> lot;
    QVector<TPdfPages> ordre;  // the cards' pages in the workers' files, in list order
    std::optional<TVueTrimestre> vue;  // dropped before the run's outcome is told, whatever the end
    TLignesBulletinClasse lignes;
    QHash<QString, QImage> photos;
    QStringList evaluations1, evaluations2;
    QVector<QString> series;
    int faites = 0;
    bool annule = false;

    QStringList Matricules() const
    {
        QStringList matricules;
        for (const TEleveCarteBulletin& e : eleves) matricules << e.mat;
        return matricules;
    }
};

void TSelectcls_Bul::Imprimer(bool avecEvaluations)
{
    DossierTravail.clear();
    FichierFusionne.clear();
    TImpression r;
    r.avecEvaluations = avecEvaluations;
    if (!LireChoix(r) || !LireEleves(r) || !VerifierClasse(r) || !OuvrirDestination(r)) return;
    if (r.pdf) {
        // The workers of the dialog's previous prints, or new ones, which connect while the class is read.
        const int fils = FilsDeRendu > 0 ? FilsDeRendu : std::max(1, QThread::idealThreadCount());
        if (!fils_ || fils_->Threads() != fils || !fils_->ConnectesCommeIci()) {
            fils_.reset();
            fils_ = std::make_unique<TFilsDeLots>(fils);
        }
    }
    ChargerClasse(r);
    {
        const int total = int(r.eleves.size());
        TProgression progression(QStringLiteral("Bulletins de la classe %1").arg(r.codeClasse), total, true);
        if (r.pdf)
            ImprimerEnPdf(r, progression);
        else
            ImprimerSurImprimante(r, progression);
        if (!r.annule) progression.Etape(total, total);
    }
    // A card that cannot be made ends the run: no merged file, and the cards already exported are
    // of no use without the rest (the work folder goes with the run).
    r.vue.reset();
    Conclure(r);
}

// The class of the grid's current row, the kind of cards and the range of the list.
bool TSelectcls_Bul::LireChoix(TImpression& r)
{
    const int ligneClasse = dbgrid1->currentRow();
    if (ligneClasse < 0 || ligneClasse >= ClientDataSet1->RecordCount()) {
        Avertir(QStringLiteral("Veuillez sélectionner une classe."));
        return false;
    }
    ClientDataSet1->SetRecNo(ligneClasse + 1);
    r.codeClasse = ClientDataSet1->FieldByName(QStringLiteral("code")).AsString();
    r.type = r.avecEvaluations ? int(CARTE_TRIMESTRE) : TypeSession();
    r.texte = ComboBoxSequenceTrimestre->currentText();
    r.annee = Session().Annee;
    TParametre::TCache::Precharger(r.annee);  // the settings the checks and the cards read, in one statement

    r.limite = CheckBoxLimite->isChecked();
    r.debut = Entier(JvValidateEditDebut);
    r.nombre = Entier(JvValidateEditFin);
    if (r.limite && (r.debut <= 0 || r.nombre <= 0)) {
        Erreur(QStringLiteral("Les Limites sont incorrectes\r\nLe début ainsi que le nombre de bulletin à imprimer doivent être "
                              "au moins égale à 1"));
        // The limit refused shows again what it held.
        if (r.debut <= 0) JvValidateEditDebut->Reprendre();
        if (r.nombre <= 0) JvValidateEditFin->Reprendre();
        return false;
    }
    return true;
}

// The students of the run, in alphabetical order.
bool TSelectcls_Bul::LireEleves(TImpression& r)
{
    r.eleves = ElevesDeLaClasse(r.codeClasse, CalculVersementMin(r.codeClasse), CheckBoxElevesEnRegleUniquement->isChecked(),
                                r.limite, r.debut, r.nombre);
    if (r.eleves.isEmpty()) {
        Erreur(QStringLiteral("Aucun élève en règle dans cette classe."));
        TQDataModule->CloseAllDataSet();
        return false;
    }
    r.series.resize(r.eleves.size());
    return true;
}

// The minimum mark, the averages the cards print, the card format and, for a term, every
// student's term averages: the refusals that would stop the run at its first card come before
// anything is produced.
bool TSelectcls_Bul::VerifierClasse(TImpression& r)
{
    if (!LireNoteMinimaleBulletin(CheckSectionAnglophone, JvValidateEditMinAvrgMark, QStringLiteral("La note minimal est incorrecte."),
                                  r.noteReussite))
        return false;

    // The averages of the class, students in good standing.
    if (r.type == CARTE_SEQUENCE || r.type == CARTE_TRIMESTRE) {
        r.periode = r.type == CARTE_SEQUENCE ? ComboBoxSequenceTrimestre->currentIndex() + 1 : r.texte.toInt();
        const bool seq = r.type == CARTE_SEQUENCE;
        if (!PremierSansMoyenne(r.codeClasse, true, r.type, r.periode).isEmpty()) {
            Avertir(seq ? QStringLiteral("Veuillez d'abord calculer les moyennes séquentielles en classe de ") + r.codeClasse +
                              QStringLiteral(" pour la séquence ") + r.texte
                        : QStringLiteral("Veuillez d'abord calculer les moyennes trimestrielles en classe de '") + r.codeClasse +
                              QStringLiteral("' pour le trimestre ") + r.texte);
            return false;
        }
    } else if (!MoyenneAnnuelleEstCalculee(r.codeClasse)) {
        Avertir(QStringLiteral("Les moyennes annuelles des élèves ne sont pas encore calculées dans cette classe"));
        return false;
    }

    const QString refusMethode = LireContexteCarte(r.ctx, r.codeClasse, r.type, r.periode, CheckBoxElevesEnRegleUniquement->isChecked(),
                                                   CheckSectionAnglophone->isChecked(), r.noteReussite,
                                                   CheckBoxDetailBulAnnuelTrimestre->isChecked());
    if (!refusMethode.isEmpty()) {
        ShowMessage(refusMethode);
        return false;
    }
    r.classe.reset(TCClasse::FindByCode(r.codeClasse, r.annee));
    if (!r.classe) throw Exception(QStringLiteral("La classe %1 est introuvable.").arg(r.codeClasse));

    const QString refusModele = RefusModeleCarte(r.ctx, r.avecEvaluations);
    if (!refusModele.isEmpty()) {
        ShowMessage(refusModele);
        return false;
    }
    if (r.type == CARTE_TRIMESTRE && !SansMoyennesTrimestre(r.Matricules(), r.periode).isEmpty()) {
        Avertir(QStringLiteral("Impossible d'imprimer le bulletin de cete élève.\r\n"
                               "Assurez-vous qu'il n'est pas exclu et que toutes ses notes sont saisies."));
        return false;
    }
    return true;
}

// For a PDF: the chosen folder, the merged file's name and the run's own work folder.
bool TSelectcls_Bul::OuvrirDestination(TImpression& r)
{
    r.pdf = DestinationPDF->isChecked();
    if (!r.pdf) return true;
    QString repertoire = SelectDirectory(QStringLiteral("Enregistrer le fichier dans le repertoire : "), QDir::homePath());
    // The dialog cancelled: nothing to say.
    if (repertoire.isEmpty()) return false;
    if (!DossierInscriptible(repertoire)) {
        Avertir(QStringLiteral("Impossible d'ouvrir le répertoire sélectionné : « %1 ».").arg(QDir::toNativeSeparators(repertoire)));
        return false;
    }
    if (!repertoire.endsWith(QLatin1Char('/'))) repertoire += QLatin1Char('/');
    const QString code = NomFichierSur(r.codeClasse), per = NomFichierSur(r.texte);
    QString base;
    if (r.type == CARTE_SEQUENCE) {
        base = QStringLiteral("BULLETINS_SEQUENCE_") + per + QLatin1Char('_') + code;
        r.cible = QStringLiteral("Bulletins_Sequence_") + per + QLatin1Char('_') + code + QStringLiteral(".pdf");
    } else if (r.type == CARTE_TRIMESTRE) {
        base = QStringLiteral("BULLETINS_TRIMESTRE_") + per + QLatin1Char('_') + code;
        r.cible = QStringLiteral("Bulletins_Trimestre_") + per + QLatin1Char('_') + code + QStringLiteral(".pdf");
    } else {
        base = QStringLiteral("BULLETINS_ANNUELS_") + code;
        r.cible = QStringLiteral("Bulletins_Annuel_") + code + QStringLiteral(".pdf");
    }
    r.cible = repertoire + r.cible;
    // The run's own work folder: no other run's files can enter this merge; it goes away with
    // the run unless a merge fails.
    try {
        r.lot = std::make_unique<TPdfBatch>(base);
    } catch (const std::exception&) {
        Avertir(QStringLiteral("Impossible de créer le répertoire temporaire."));
        return false;
    }
    DossierTravail = r.lot->Folder();
    return true;
}

// Once per run: statistics, term view, every subject line and photo of the class, the evaluations
// of a detailed term card and the orientation series of the annual cards.
void TSelectcls_Bul::ChargerClasse(TImpression& r)
{
    if (r.type == CARTE_TRIMESTRE) r.vue.emplace(r.annee, r.periode, r.codeClasse);
    // What every card of the class reads alike, for the whole class at once.
    auto donnees = std::make_shared<TDonneesBlocsClasse>();
    // The subject lines in two halves of the matricules when workers read them, the longest read.
    QStringList bornes;
    if (r.pdf && fils_ && r.eleves.size() > 1) {
        QStringList matricules = r.Matricules();
        std::sort(matricules.begin(), matricules.end());
        bornes << matricules[matricules.size() / 2];
    }
    std::vector<std::function<void()>> lectures = r.lignes.Lectures(r.type, r.periode, r.ctx.ParTrimestres, r.codeClasse,
                                                                     r.type == CARTE_SEQUENCE, r.vue ? r.vue->Nom() : QString(), bornes);
    lectures.push_back([&] { r.ctx.Stat = CalcStatBulletin(r.codeClasse, r.type, r.periode, r.ctx.EnRegle, r.ctx.MoyenneAdmission); });
    lectures.push_back([&] { r.photos = PhotosClasse(r.codeClasse); });
    for (std::function<void()>& l : donnees->Lectures(r.annee, r.type, r.periode, r.codeClasse)) lectures.push_back(std::move(l));
    if (r.pdf && fils_) {
        // Each read on a worker of the print, at the same time (they are independent).
        TLotParallele lot(*fils_, int(lectures.size()), [&]() -> TLotParallele::TEtape {
            return [&](int debut, int fin) {
                for (int i = debut; i < fin; ++i) lectures[size_t(i)]();
            };
        });
        for (int i = 0; i < int(lectures.size()); ++i)
            while (!lot.Attendre(i, 50)) {}
    } else {
        for (const auto& lecture : lectures) lecture();
    }
    r.lignes.Assembler();
    r.ctx.Donnees = std::move(donnees);
    if (r.avecEvaluations) {
        TCDevoir::LoadLisDevoirByCLasseSequence(&r.evaluations1, r.annee, r.codeClasse, QString::number(2 * r.periode - 1));
        TCDevoir::LoadLisDevoirByCLasseSequence(&r.evaluations2, r.annee, r.codeClasse, QString::number(2 * r.periode));
        r.ctx.AlgoMoyenne.clear();
        // Said once for the class here, not once per card by the workers.
        SignalerEvaluationsOmises(r.ctx.Template, r.evaluations1, r.evaluations2);
    }
    if (r.type == CARTE_ANNEE) {
        // The orientation series of the annual cards, each read once.
        QHash<int, QString> noms;
        for (int i = 0; i < r.eleves.size(); ++i) {
            const TEleveCarteBulletin& e = r.eleves[i];
            if (!e.aSerie) continue;
            if (!noms.contains(e.serie)) noms.insert(e.serie, TCSerie::FindNameByNum(e.serie, r.annee));
            r.series[i] = noms.value(e.serie);
        }
    }
}

// One card, on whichever thread makes it: layout, student, subject lines, filling. It holds what
// its layout reads until it is printed (the layout goes first).
struct TSelectcls_Bul::TCarte {
    std::unique_ptr<TClientDataSet> lignes;
    std::unique_ptr<TCEleve> eleve;
    std::unique_ptr<TMiseEnPage> miseEnPage;
};

TSelectcls_Bul::TCarte TSelectcls_Bul::FaireCarte(const TImpression& r, int i, TCClasse* classeCarte)
{
    const TEleveCarteBulletin& e = r.eleves[i];
    TCarte c;
    c.miseEnPage = r.avecEvaluations
                       ? CreerMiseEnPageEvaluations(r.ctx.Template, r.periode, e.mat, r.evaluations1, r.evaluations2, false)
                       : CreerMiseEnPage(r.ctx.Template, r.type, r.periode, r.ctx.ParTrimestres, r.series[i]);
    if (!c.miseEnPage) return c;  // a template without this layout produces no card
    c.eleve = r.ctx.Donnees ? r.ctx.Donnees->Eleve(e.mat) : nullptr;
    if (!c.eleve) c.eleve.reset(TCEleve::findByMatricule(e.mat));
    if (!c.eleve) throw Exception(QStringLiteral("L'élève %1 est introuvable.").arg(e.mat));
    const auto photo = r.photos.constFind(e.mat);
    c.eleve->SetPhoto(photo == r.photos.constEnd() ? nullptr : &photo.value());
    c.lignes = std::make_unique<TClientDataSet>();
    r.lignes.Remplir(e.mat, c.lignes.get());
    PreparerCarte(*c.miseEnPage, r.ctx, c.eleve.get(), classeCarte, r.series[i], c.lignes.get());
    return c;
}

void TSelectcls_Bul::EtapeProgression(const TImpression& r, TProgression& progression, int i)
{
    const int total = int(r.eleves.size());
    progression.Etape(i, total, QStringLiteral("%1 %2 (%3 / %4)").arg(r.eleves[i].nom, r.eleves[i].pnom).arg(i + 1).arg(total));
}

// The cards are independent: worker threads make them, each with its own connection, and draw
// every card they take into one file of their own in the work folder (their fonts embedded once,
// when it is closed); this thread follows them in list order, shows the progress and honours the
// cancel button, then has the merge take each card's pages from its worker's file, in list order.
void TSelectcls_Bul::ImprimerEnPdf(TImpression& r, TProgression& progression)
{
    const int total = int(r.eleves.size());
    const QStringList matricules = r.Matricules();
    const QString dossier = r.lot->Folder();
    // For each card: the worker whose file holds it, its first page there and its pages (none when
    // the card was not made). Written by the worker that draws it, read by this thread once every
    // worker's part is over.
    struct TPlace {
        int fichier = -1, premiere = 0, pages = 0;
    };
    std::vector<TPlace> places(static_cast<size_t>(total));
    const int nbFils = fils_->Threads();
    std::vector<QString> fichiers(static_cast<size_t>(nbFils));  // slot n: written by worker n in its factory
    std::atomic<int> ordinal{0};
    std::vector<std::atomic<bool>> fermes(static_cast<size_t>(nbFils));  // worker n's file closed, with pages
    // Towards the end, a worker that has no card left to take draws the cards the others lay out:
    // laying a card out and drawing it take about as long, so the last cards end sooner.
    struct TRemise {
        std::mutex m;
        std::condition_variable appel;
        std::deque<std::pair<int, TQRPageModel>> cartes;  // laid out, to draw
        int enCours = 0;      // workers within a step
        int disponibles = 0;  // workers with no card left to take, drawing what comes
    } remise;
    const auto dessiner = [&](TQRPdfRun& fichier, int n, int i, const TQRPageModel& carte) {
        try {
            const int premiere = fichier.Pages();
            const int pages = fichier.Add(carte);
            places[size_t(i)] = {n, premiere, pages};
        } catch (const std::exception& ex) {
            Relancer(ex, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
        }
    };
    // The settings this print read (the logo among them, and the school's name every card's header
    // prints), which every worker answers from rather than reading them again for each class.
    TParametre::NomEtablissementFr();
    const TParametre::TCache::TLus parametres = TParametre::TCache::Lus();
    TLotParallele rendu(*fils_, total, [&]() -> TLotParallele::TPartie {
        // Each worker reads the class, and the discipline of its students, once for its own cards.
        std::shared_ptr<TCClasse> classeFil(TCClasse::FindByCode(r.codeClasse, r.annee));
        if (!classeFil) throw Exception(QStringLiteral("La classe %1 est introuvable.").arg(r.codeClasse));
        auto discipline = std::make_shared<TDisciplineClasseMemorisee>(r.codeClasse, matricules);
        TParametre::TCache::Reprendre(parametres);
        const int n = ordinal++;
        const QString nom = QString::asprintf("fil-%02d", n);
        auto fichier = std::make_shared<TQRPdfRun>(dossier + QLatin1Char('/') + nom + QStringLiteral(".pdf"));
        fichiers[size_t(n)] = nom;
        TLotParallele::TPartie partie;
        partie.Etape = [&, classeFil, discipline, fichier, n](int debut, int fin) {
            {
                const std::lock_guard<std::mutex> verrou(remise.m);
                ++remise.enCours;
            }
            const auto sortie = qScopeGuard([&] {
                const std::lock_guard<std::mutex> verrou(remise.m);
                --remise.enCours;
                remise.appel.notify_all();
            });
            for (int i = debut; i < fin; ++i) {
                const TCarte c = FaireCarte(r, i, classeFil.get());
                if (!c.miseEnPage) continue;
                TQRPageModel carte;
                try {
                    carte = c.miseEnPage->Rapport->Prepare();
                } catch (const std::exception& ex) {
                    Relancer(ex, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
                }
                {
                    const std::lock_guard<std::mutex> verrou(remise.m);
                    if (remise.disponibles > 0) {
                        remise.cartes.emplace_back(i, std::move(carte));
                        remise.appel.notify_one();
                        continue;
                    }
                }
                dessiner(*fichier, n, i, carte);
            }
        };
        partie.Fin = [&, fichier, n] {
            {
                // The cards handed over, while other workers lay cards out and no other worker is
                // there to draw them (one waiting worker for each is enough: the others close
                // their files at once, while the last cards are made).
                std::unique_lock<std::mutex> verrou(remise.m);
                ++remise.disponibles;
                const auto sortie = qScopeGuard([&] { --remise.disponibles; });
                for (;;) {
                    remise.appel.wait(verrou, [&] {
                        return !remise.cartes.empty() || remise.enCours == 0 || remise.disponibles > remise.enCours;
                    });
                    if (remise.cartes.empty()) break;
                    const std::pair<int, TQRPageModel> carte = std::move(remise.cartes.front());
                    remise.cartes.pop_front();
                    verrou.unlock();
                    const auto reprise = qScopeGuard([&] { verrou.lock(); });
                    dessiner(*fichier, n, carte.first, carte.second);
                }
            }
            try {
                fermes[size_t(n)] = fichier->Close();
            } catch (const std::exception& ex) {
                Relancer(ex, QStringLiteral("Une erreur est survenue. Opération annulée.\r\n"));
            }
        };
        return partie;
    }, 8);
    for (int i = 0; i < total && !r.annule; ++i) {
        if (progression.Annulee()) {
            r.annule = true;
            break;
        }
        EtapeProgression(r, progression, i);
        while (!rendu.Attendre(i, 50)) {
            if (progression.Annulee()) {
                r.annule = true;
                break;
            }
        }
    }
    // The workers close their files; each goes into the merge, which reads it at once, as soon as
    // it is closed.
    std::vector<int> document(static_cast<size_t>(nbFils), -1);
    const auto lireFermes = [&] {
        for (int n = 0; n < nbFils; ++n) {
            if (document[size_t(n)] >= 0 || !fermes[size_t(n)].load()) continue;
            document[size_t(n)] = int(r.lot->Files().size());
            const QString& nom = fichiers[size_t(n)];
            if (r.lot->Reserve(nom) != dossier + QLatin1Char('/') + nom + QStringLiteral(".pdf"))
                throw Exception(QStringLiteral("Le fichier des bulletins « %1 » n'est pas dans le dossier de travail.").arg(nom));
        }
        r.lot->ReadAhead(int(r.lot->Files().size()));
    };
    while (!r.annule) {
        const bool finis = rendu.Terminee(50);  // back as soon as a worker has closed its file
        lireFermes();
        if (finis) break;
        if (progression.Annulee()) r.annule = true;
    }
    rendu.Arreter();  // a cancelled run waits for the cards under way; its work folder goes
    if (r.annule) return;
    // Each card's pages in list order.
    for (const TPlace& p : places) {
        if (p.pages == 0) continue;
        ++r.faites;
        const int d = document[size_t(p.fichier)];
        if (d < 0) throw Exception(QStringLiteral("Un fichier des bulletins n'a pas été fermé."));
        r.ordre.append({d, p.premiere, p.pages});
    }
}

// To the printer (or its preview), one card after the other on this thread.
void TSelectcls_Bul::ImprimerSurImprimante(TImpression& r, TProgression& progression)
{
    const int total = int(r.eleves.size());
    const TDisciplineClasseMemorisee discipline(r.codeClasse, r.Matricules());
    for (int i = 0; i < total; ++i) {
        if (progression.Annulee()) {
            r.annule = true;
            break;
        }
        EtapeProgression(r, progression, i);
        const TCarte c = FaireCarte(r, i, r.classe.get());
        if (!c.miseEnPage) continue;
        ++r.faites;
        if (CheckBoxAppercu->isChecked())
            c.miseEnPage->Rapport->PreviewModal();
        else
            c.miseEnPage->Rapport->Print();
    }
}

// What the run ends with: a word on a cancelled print, or the merged file and its name.
void TSelectcls_Bul::Conclure(TImpression& r)
{
    if (!r.pdf) {
        if (r.annule) Avertir(QStringLiteral("Impression annulée après %1 bulletin(s).").arg(r.faites));
        return;
    }
    if (r.annule || r.faites == 0) {
        r.lot.reset();
        Avertir(r.annule ? QStringLiteral("Impression annulée : aucun fichier n'a été créé.")
                         : QStringLiteral("Aucun bulletin n'a été produit : aucun fichier n'a été créé."));
        return;
    }
    r.lot->Merge(r.cible, r.ordre);  // on failure the work folder and its cards stay for the user
    FichierFusionne = r.cible;
    // How many cards, of which period and class, in which file and folder.
    const QString periode = r.type == CARTE_SEQUENCE    ? QStringLiteral("de la séquence %1").arg(r.texte)
                            : r.type == CARTE_TRIMESTRE ? QStringLiteral("du trimestre %1").arg(r.texte)
                                                        : QStringLiteral("de l'année");
    const QFileInfo fichier(r.cible);
    MessageDlg(QStringLiteral("%1 bulletin(s) %2 de la classe %3 enregistré(s) dans le fichier « %4 » du dossier « %5 ».")
                   .arg(QString::number(r.faites), periode, r.codeClasse, fichier.fileName(),
                        QDir::toNativeSeparators(fichier.absolutePath())),
               TMsgDlgType::mtInformation, mbOK);
}
