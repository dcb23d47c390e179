// The marks-entry status: the view statistiques_saisie_notes (per assignment, among the attending
// students of the class, in good standing or all), the detailed status of a class, the summary of
// a section, and the dialog that prints nothing, and says why, when there is nothing to show.

#include "MarksPrintsFixture.h"

#include "DonneesEtatSaisie.h"
#include "UnitParamEtatSaisieNote.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Sets up two sections whose assignments have all, some or none of their marks, with students in
// and out of good standing, so that the two ways of counting give different results. Devoir writes
// the assignments, Print drives the dialog and Apercus collects what it opened.
class EntryStatus : public MarksPrintsTest {
protected:
    void SetUp() override
    {
        MarksPrintsTest::SetUp();
        AddLevel(QStringLiteral("N6"), QStringLiteral("Sixième"), 1);
        AddLevel(QStringLiteral("N5"), QStringLiteral("Cinquième"), 2);
        AddLevel(QStringLiteral("F1"), QStringLiteral("Form 1"), 1, QString(), 2);
        AddClass(QStringLiteral("6A"), QStringLiteral("N6"));
        AddClass(QStringLiteral("6B"), QStringLiteral("N6"));
        AddClass(QStringLiteral("5A"), QStringLiteral("N5"));
        AddClass(QStringLiteral("F1A"), QStringLiteral("F1"), QStringLiteral("EN"));
        AddClass(QStringLiteral("F1B"), QStringLiteral("F1"), QStringLiteral("EN"));
        AddSubject(QStringLiteral("MATH"), QStringLiteral("Mathématiques"));
        AddSubject(QStringLiteral("ANG"), QStringLiteral("Anglais"));
        AddStudent("S1", "ALIMA", "Rose", "6A");
        AddStudent("S2", "BIKO", "Jean", "6A");
        AddStudent("S3", "CAMARA", "Issa", "6A");
        NotEnRegle(QStringLiteral("S3"));
        AddStudent("SX", "EXCLU", "Tom", "6A", "M", "1");  // excluded: never counted
        AddStudent("T1", "TOKO", "Paul", "6B");
        AddStudent("U1", "UM", "Anne", "5A");
        AddStudent("U2", "UTA", "Eve", "5A");
        AddStudent("V1", "VAN", "Joe", "F1A");
        AddStudent("W1", "WANDJI", "Kim", "F1B");
        NotEnRegle(QStringLiteral("W1"));
        // An empty list of students makes an assignment without a single mark, the case the view
        // reports as -1.
        Devoir("6A", "MATH", 1, "Devoir 1", {});
        Devoir("6A", "MATH", 1, "Devoir 2", {"S1", "S2", "S3"});
        Devoir("6A", "MATH", 1, "Devoir 3", {"S1"});
        Devoir("6A", "ANG", 1, "Interrogation", {"S1", "S2"});
        // The one assignment of sequence 2; it must stay out of the results of sequence 1.
        Devoir("6A", "MATH", 2, "Devoir S2", {});
        Devoir("6B", "MATH", 1, "Devoir", {"T1"});
        Devoir("5A", "MATH", 1, "D1", {});
        Devoir("5A", "MATH", 1, "D2", {"U1"});
        Devoir("5A", "ANG", 1, "D3", {"U2"});
        Devoir("F1A", "MATH", 1, "Test", {});
        // W1 has the mark but is not in good standing: nobody is counted one way and nothing is
        // missing the other way.
        Devoir("F1B", "MATH", 1, "Controle", {"W1"});
    }
    // An assignment of a subject set-up (created when missing) and the students who have its mark.
    void Devoir(const char* classe, const char* matiere, int sequence, const char* titre, const QStringList& notes)
    {
        // IGNORE lets several assignments of one class, subject and sequence share a single set-up
        // row, as the three of 6A in mathematics do.
        Exec(QStringLiteral("INSERT IGNORE INTO config_nb_devoir_seq(classe, matiere, `sequence`, nb_devoirs) VALUES('%1', '%2', '%3', 1)")
                 .arg(QLatin1String(classe), QLatin1String(matiere))
                 .arg(sequence));
        // The id is looked up rather than taken from the insert above, because that insert adds
        // nothing when the set-up row already exists.
        Exec(QStringLiteral("INSERT INTO proportion_devoirs(intitule, proportion, idconfig) SELECT '%1', 100, id FROM config_nb_devoir_seq "
                            "WHERE classe = '%2' AND matiere = '%3' AND `sequence` = '%4'")
                 .arg(QLatin1String(titre), QLatin1String(classe), QLatin1String(matiere))
                 .arg(sequence));
        // MAX(id) designates the assignment inserted just above, so its marks must be written
        // before another assignment is added.
        for (const QString& e : notes)
            Exec(QStringLiteral("INSERT INTO note(eleve, note, id_proportion, proportion) SELECT '%1', 12, MAX(id), 100 FROM proportion_devoirs")
                     .arg(e));
    }
    // The previews opened by the dialog (they do not block it), pages of each.
    static QVector<TQRPageModel> Apercus()
    {
        // The order of the top-level widgets is not fixed, so a caller with several previews open
        // has to recognise them by their contents.
        QVector<TQRPageModel> r;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<TQRPreview*>(w)) r << p->Pages();
        return r;
    }
    // Opens the dialog from a menu item and prints once for each good-standing choice given.
    void Print(const QString& item, const std::function<void(TFormParamEtatSaisieNote&)>& choix, const QVector<bool>& enRegle)
    {
        // The handler holds its captures by reference. This works because the dialog is opened and
        // closed within the Open call below, before the arguments go out of scope.
        DialogTest::OnForm(QStringLiteral("TFormParamEtatSaisieNote"), [&](QDialog* d) {
            auto* f = static_cast<TFormParamEtatSaisieNote*>(d);
            // The choices run before the box is set, so choix can still read the state in which
            // the dialog opened.
            choix(*f);
            // One press per value: {true, false} leaves two previews open at the same time.
            for (const bool r : enRegle) {
                f->CheckBoxElevesEnRegle->setChecked(r);
                f->BitBtn1->click();
            }
            return int(mrClose);
        });
        Open(item);
    }
};

} // namespace

TEST_F(EntryStatus, TheViewTellsWhereTheMarksOfEachAssignmentStand)
{
    // Each row is an assignment of sequence 1. For "Devoir 3" of 6A, which has the mark of S1
    // alone, S2 is missing among those in good standing, giving 1, and S2 and S3 among all, giving
    // 2. "Interrogation" has S1 and S2: complete, -2, for the first count, 1 for the second
    // because of S3.
    const QList<QVariantList> rows =
        Rows(QStringLiteral("SELECT code_classe, code_matiere, intitule_devoir, observation_eleve_en_regle, observation_tous_les_eleves, "
                            "id_section, code_niveau, ordre_niveau, nom_matiere FROM statistiques_saisie_notes WHERE `sequence` = 1 "
                            "ORDER BY code_classe, code_matiere, intitule_devoir"));
    QStringList got;
    for (const QVariantList& r : rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        got << cells.join(QLatin1Char('|'));
    }
    // 6A: S1, S2 in good standing, S3 not (SX excluded); 5A: U1, U2; 6B: T1; F1A: V1; F1B: W1 not in
    // good standing. Good standing first, then every student: -1 no mark at all, -2 none missing,
    // N missing, 0 nobody counted.
    EXPECT_EQ(got, (QStringList{
                       "5A|ANG|D3|1|1|1|N5|2|Anglais",
                       "5A|MATH|D1|-1|-1|1|N5|2|Mathématiques",
                       "5A|MATH|D2|1|1|1|N5|2|Mathématiques",
                       "6A|ANG|Interrogation|-2|1|1|N6|1|Anglais",
                       "6A|MATH|Devoir 1|-1|-1|1|N6|1|Mathématiques",
                       "6A|MATH|Devoir 2|-2|-2|1|N6|1|Mathématiques",
                       "6A|MATH|Devoir 3|1|2|1|N6|1|Mathématiques",
                       "6B|MATH|Devoir|-2|-2|1|N6|1|Mathématiques",
                       "F1A|MATH|Test|-1|-1|2|F1|1|Mathématiques",
                       "F1B|MATH|Controle|0|-2|2|F1|1|Mathématiques",
                   }))
        << got.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Count(QStringLiteral("statistiques_saisie_notes"), QStringLiteral("`sequence` = 2")), 1);
    // The texts of the observations.
    EXPECT_EQ(TexteObservation(-1), QStringLiteral("Aucune note saisie"));
    // -2 and 0 share one text: whether the marks are complete or nobody is counted, nothing
    // remains to be entered.
    EXPECT_EQ(TexteObservation(-2), QStringLiteral("RAS"));
    EXPECT_EQ(TexteObservation(0), QStringLiteral("RAS"));
    EXPECT_EQ(TexteObservation(3), QStringLiteral("3 note(s) à saisir"));
}

TEST_F(EntryStatus, DetailedStatusOfAClassPerAssignment)
{
    Print(QStringLiteral("Dtaillparclasse1"),
          [](TFormParamEtatSaisieNote& f) {
              EXPECT_TRUE(f.ComboBoxNiveau->isEnabled());
              // The choices go from the section down to the class, since the levels offered depend
              // on the section and the classes on the level.
              Choose(f.ComboBoxSection, QStringLiteral("Francophone"));
              Choose(f.ComboBoxNiveau, QStringLiteral("Sixième"));
              Choose(f.ComboBoxClasse, QStringLiteral("Classe 6A"));
              Choose(f.ComboBoxSequence, QStringLiteral("1"));
          },
          {true, false});
    const QVector<TQRPageModel> a = Apercus();
    ASSERT_EQ(a.size(), 2);
    // Both previews are open; which is which by their observations.
    const TQRPageModel& regle = Texts(a[0], QStringLiteral("QRLabelObservation")).contains(QStringLiteral("2 note(s) à saisir")) ? a[1] : a[0];
    // "2 note(s) à saisir" can come only from the status of all the students, where "Devoir 3"
    // lacks S2 and S3. The preview without that text is therefore the one in good standing, and
    // the addresses tell which one remains.
    const TQRPageModel& tous = &regle == &a[0] ? a[1] : a[0];
    EXPECT_EQ(Texts(regle, QStringLiteral("QRDBText1")), (QStringList{"Anglais", "Mathématiques", "Mathématiques", "Mathématiques"}));
    EXPECT_EQ(Texts(regle, QStringLiteral("QRDBText2")), (QStringList{"Interrogation", "Devoir 1", "Devoir 2", "Devoir 3"}));
    EXPECT_EQ(Texts(regle, QStringLiteral("QRLabelObservation")),
              (QStringList{"RAS", "Aucune note saisie", "RAS", "1 note(s) à saisir"}));
    // Against the status above, S3 now counts: "Interrogation" goes from complete to one missing
    // and "Devoir 3" from one to two.
    EXPECT_EQ(Texts(tous, QStringLiteral("QRLabelObservation")),
              (QStringList{"1 note(s) à saisir", "Aucune note saisie", "RAS", "2 note(s) à saisir"}));
    EXPECT_EQ(Text(tous, QStringLiteral("QRLabelTitre")), QStringLiteral("Etat de la saisie des notes en classe de 6A, séquence 1"));
    EXPECT_EQ(Text(tous, QStringLiteral("QRLabelColonne1")), QStringLiteral("Matière"));
    EXPECT_EQ(Text(tous, QStringLiteral("QRLabelColonne2")), QStringLiteral("Evaluation"));
    EXPECT_EQ(Text(tous, QStringLiteral("QRLabelColonne3")), QStringLiteral("Observation"));
    EXPECT_TRUE(DialogTest::Messages().empty());
}

TEST_F(EntryStatus, SummaryCountsTheAssignmentsNotCompletePerClass)
{
    // Set before the dialog opens, because the box takes its first state from this session
    // setting.
    Session().SaisirUniquementLesNotesDesElevesEnRegle = true;
    bool coche = false;
    Print(QStringLiteral("Rsumtouteslesclasses1"),
          [&](TFormParamEtatSaisieNote& f) {
              // Reads the state the dialog opened with, before Print sets the box itself.
              coche = f.CheckBoxElevesEnRegle->isChecked();
              Choose(f.ComboBoxSection, QStringLiteral("Francophone"));
              EXPECT_FALSE(f.ComboBoxNiveau->isEnabled());
              EXPECT_FALSE(f.ComboBoxClasse->isEnabled());
          },
          {true});
    EXPECT_TRUE(coche);
    QVector<TQRPageModel> a = Apercus();
    ASSERT_EQ(a.size(), 1);
    // Levels follow their order, 1 then 2, not their codes, which would put N5 before N6.
    EXPECT_EQ(Texts(a[0], QStringLiteral("QRDBText1")), (QStringList{"N6", "N6", "N5"}));
    EXPECT_EQ(Texts(a[0], QStringLiteral("QRDBText2")), (QStringList{"6A", "6B", "5A"}));
    // The number here counts assignments, not marks. In 6A "Devoir 1" and "Devoir 3" are
    // incomplete, giving 2; in 5A all three lack at least one student, giving 3.
    EXPECT_EQ(Texts(a[0], QStringLiteral("QRLabelObservation")),
              (QStringList{"2 note(s) à saisir", "RAS", "3 note(s) à saisir"}));
    EXPECT_EQ(Text(a[0], QStringLiteral("QRLabelTitre")), QStringLiteral("Etat de la saisie des notes, section Francophone, séquence 1"));
    EXPECT_EQ(Text(a[0], QStringLiteral("QRLabelColonne1")), QStringLiteral("Niveau"));
    // The previews of the first print must go, or Apercus would return them along with the next
    // one and the size check would fail.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TQRPreview*>(w)) delete w;
    // Every student: the assignment complete among those in good standing only now counts in 6A.
    Session().SaisirUniquementLesNotesDesElevesEnRegle = false;
    Print(QStringLiteral("Rsumtouteslesclasses1"),
          [](TFormParamEtatSaisieNote& f) {
              EXPECT_FALSE(f.CheckBoxElevesEnRegle->isChecked());
              Choose(f.ComboBoxSection, QStringLiteral("Francophone"));
          },
          {false});
    a = Apercus();
    ASSERT_EQ(a.size(), 1);
    // 6A rises to 3 because "Interrogation" lacks the mark of S3. 6B and 5A do not change, as all
    // their students are in good standing.
    EXPECT_EQ(Texts(a[0], QStringLiteral("QRLabelObservation")),
              (QStringList{"3 note(s) à saisir", "RAS", "3 note(s) à saisir"}));
}

// The summary of a section counts, per class, the assignments its detailed status does not print
// "RAS": a class with nothing left to enter reads "RAS" in both, be it without any student or with
// only students not in good standing while only those in good standing count. The detailed status
// reads what the view holds, and the summary lists the classes the view holds.
TEST_F(EntryStatus, SummaryAgreesWithTheDetailedStatusOfEachClass)
{
    AddClass(QStringLiteral("F1C"), QStringLiteral("F1"), QStringLiteral("EN"));  // no student
    Devoir("F1C", "MATH", 1, "Devoir", {});
    Devoir("F1C", "ANG", 1, "Devoir", {});
    // Names the column of the view that matches the good-standing choice, so both sides of the
    // comparison count the same students.
    const auto colonne = [](bool enRegle) {
        return enRegle ? QStringLiteral("observation_eleve_en_regle") : QStringLiteral("observation_tous_les_eleves");
    };
    QMap<QString, QString> textes;  // section 2, sequence 1, in good standing: the summary of each class
    // Tries the eight combinations of counting, section and sequence. Where no assignment is set
    // up, as in section 2 for sequence 2, both the summary and the view must come out empty.
    for (const bool enRegle : {true, false})
        for (const int section : {1, 2})
            for (const int sequence : {1, 2}) {
                const QString cas = QStringLiteral("section %1, séquence %2%3").arg(section).arg(sequence).arg(enRegle ? " en règle" : "");
                SCOPED_TRACE(cas.toStdString());
                TParamsEtatSaisie resume;
                resume.Resume = true;
                resume.IdSection = section;
                resume.Sequence = sequence;
                resume.EnRegle = enRegle;
                const auto r = LireEtatSaisie(resume);
                QStringList classes;
                for (r->First(); !r->Eof(); r->Next()) {
                    // The copy keeps the section, the sequence and the good-standing choice of the
                    // summary, so the detail differs from it by its scope alone.
                    TParamsEtatSaisie detail = resume;
                    detail.Resume = false;
                    detail.CodeNiveau = r->FieldByName(QStringLiteral("code_niveau")).AsString();
                    detail.CodeClasse = r->FieldByName(QStringLiteral("code_classe")).AsString();
                    classes << detail.CodeClasse;
                    const auto d = LireEtatSaisie(detail);
                    QList<QVariantList> lus;
                    int aSaisir = 0;
                    for (d->First(); !d->Eof(); d->Next()) {
                        const int observation = d->FieldByName(QStringLiteral("observation")).AsInteger();
                        // Counts the assignments by their text: -1 and a positive number each add
                        // one, whatever the number of missing marks, while -2 and 0 add nothing.
                        if (TexteObservation(observation) != QStringLiteral("RAS")) ++aSaisir;
                        lus << QVariantList{d->FieldByName(QStringLiteral("code_matiere")).AsString(),
                                            d->FieldByName(QStringLiteral("nom_matiere")).AsString(),
                                            d->FieldByName(QStringLiteral("intitule_devoir")).AsString(), observation};
                    }
                    const QString texte = TexteObservation(r->FieldByName(QStringLiteral("observation")).AsInteger());
                    // Compared as texts because "RAS" has two codes. With aSaisir at 0 both sides
                    // read "RAS" even if the summary holds -2; with 2 both read "2 note(s) à
                    // saisir".
                    EXPECT_EQ(texte, TexteObservation(aSaisir)) << detail.CodeClasse.toStdString();
                    if (section == 2 && sequence == 1 && enRegle) textes.insert(detail.CodeClasse, texte);
                    QList<QVariantList> vue;
                    // Sorted by subject name, subject code and title, since the comparison with
                    // the detailed status covers the order of the rows as well as their values.
                    for (const QVariantList& v :
                         Rows(QStringLiteral("SELECT code_matiere, nom_matiere, intitule_devoir, %1 FROM statistiques_saisie_notes "
                                             "WHERE code_classe = '%2' AND `sequence` = %3 "
                                             "ORDER BY nom_matiere, code_matiere, intitule_devoir")
                                  .arg(colonne(enRegle), detail.CodeClasse)
                                  .arg(sequence)))
                        vue << QVariantList{v[0].toString(), v[1].toString(), v[2].toString(), v[3].toInt()};
                    EXPECT_EQ(lus, vue) << detail.CodeClasse.toStdString();
                }
                // The view has one row per assignment, so the grouping brings it down to one per
                // class, in the order expected of the summary: level order, level code, class
                // code.
                QStringList classesVue;
                for (const QVariantList& v : Rows(QStringLiteral("SELECT code_classe FROM statistiques_saisie_notes WHERE id_section = %1 "
                                                                 "AND `sequence` = %2 GROUP BY code_classe, code_niveau, ordre_niveau "
                                                                 "ORDER BY ordre_niveau, code_niveau, code_classe")
                                                      .arg(section)
                                                      .arg(sequence)))
                    classesVue << v[0].toString();
                EXPECT_EQ(classes, classesVue);
            }
    // F1A: its student in good standing has no mark; F1B: its only student is not in good standing;
    // F1C: no student.
    EXPECT_EQ(textes, (QMap<QString, QString>{{"F1A", "1 note(s) à saisir"}, {"F1B", "RAS"}, {"F1C", "RAS"}}));
}

// Covers the reasons for having nothing to print: a level without a class, and a class or a
// section without an assignment for the sequence.
TEST_F(EntryStatus, AnEmptyStatusPrintsNothingAndSaysWhyInOneBox)
{
    Exec(QStringLiteral("INSERT INTO section(id, code, libelle, id_langue) VALUES(3, 'TC', 'Technique', 1)"));
    AddLevel(QStringLiteral("T1"), QStringLiteral("Première année"), 1, QString(), 3);  // no class
    // In "Technique" the detailed status names the level, which has no class, while the summary
    // names the section, which has no assignment. 6B has an assignment in sequence 1 alone, and no
    // section has one in sequence 3.
    const struct {
        const char* item;
        const char* section;
        const char* classe;  // the detailed status's class, when one is there to choose
        const char* sequence;
        const char* texte;
    } cas[] = {
        {"Dtaillparclasse1", "Technique", nullptr, "1", "Rien à imprimer : le niveau « Première année » n'a aucune classe (Fichier > Classe)."},
        {"Rsumtouteslesclasses1", "Technique", nullptr, "1",
         "Rien à imprimer : aucune évaluation n'est paramétrée dans la section « Technique » pour la séquence 1 "
         "(Paramètres > Paramétrer les évaluations)."},
        {"Dtaillparclasse1", "Francophone", "Classe 6B", "2",
         "Rien à imprimer : aucune évaluation n'est paramétrée en classe de 6B pour la séquence 2 "
         "(Paramètres > Paramétrer les évaluations)."},
        {"Rsumtouteslesclasses1", "Francophone", nullptr, "3",
         "Rien à imprimer : aucune évaluation n'est paramétrée dans la section « Francophone » pour la séquence 3 "
         "(Paramètres > Paramétrer les évaluations)."},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        DialogTest::Reset();
        Print(QLatin1String(c.item),
              [&c](TFormParamEtatSaisieNote& f) {
                  Choose(f.ComboBoxSection, QString::fromUtf8(c.section));
                  // Without a class the lists keep what the section choice left in them, which for
                  // "Technique" is the level "Première année". The level "Sixième" is fixed here
                  // because the one case with a class uses 6B.
                  if (c.classe) {
                      Choose(f.ComboBoxNiveau, QStringLiteral("Sixième"));
                      Choose(f.ComboBoxClasse, QString::fromUtf8(c.classe));
                  }
                  Choose(f.ComboBoxSequence, QLatin1String(c.sequence));
              },
              {false});
        EXPECT_TRUE(Apercus().isEmpty());
        // Comparing with a list of one text fails both when no box appears and when a second one
        // follows.
        EXPECT_EQ(DialogTest::Texts(), QStringList{QString::fromUtf8(c.texte)});
    }
}
