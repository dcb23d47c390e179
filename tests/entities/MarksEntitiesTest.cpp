// Subjects, assignments, competences and the two grading scales.

#include "EntityFixture.h"
#include "UniteCAppreciation.h"
#include "UniteCBandeNote.h"
#include "UniteCCompetences.h"
#include "UniteCCote.h"
#include "UniteCDecisionEleve.h"
#include "UniteCDevoir.h"
#include "UniteCMatiere.h"

#include <memory>

// Compares what the lookups of subjects, assignments, competences and grading bands return from an
// SQL database, or the error text they raise, with fixed expectations. Loaders fill the fixture's
// combo box, whose item objects are read through ItemObjectAs and not deleted here, while an
// object returned by a finder belongs to the test and is held in Own. A finder that matches
// nothing gives null, and Raised turns an error into text that can be compared. Several tests
// insert or update rows midway, so an expectation placed after an Exec depends on the changed
// tables and cannot be moved above it.
template <class T> using Own = std::unique_ptr<T>;

// One combo box is reloaded by loader after loader and each list is compared whole, so a subject
// loader has to drop the items left by the previous one. The loaders differ in the selection they
// leave: some select the first item, others leave -1.
TEST_F(EntityTest, SubjectLists)
{
    TCMatiere::LoadComboboxMatiere(&Combo, Year);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Anglais"), QStringLiteral("Français"), QStringLiteral("Mathématiques"),
                                         QStringLiteral("Musique")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    EXPECT_EQ(ItemObjectAs<TCMatiere>(&Combo, 3)->GetCode(), QStringLiteral("M'X"));

    // The last argument narrows the list to one staff code. Empty means no filter, which gives the
    // three subjects of 6A without Anglais; P2 leaves only Français; and a class where P2 has
    // nothing gives an empty list, not an error.
    TCMatiere::LoadComboboxMatiereByClasse(&Combo, Year, QStringLiteral("6A"), QString());
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Français"), QStringLiteral("Mathématiques"), QStringLiteral("Musique")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    TCMatiere::LoadComboboxMatiereByClasse(&Combo, Year, QStringLiteral("6A"), QStringLiteral("P2"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Français")}));
    TCMatiere::LoadComboboxMatiereByClasse(&Combo, Year, QStringLiteral("F1A"), QStringLiteral("P2"));
    EXPECT_EQ(Combo.count(), 0);

    // The sequence accepts % as a wildcard for any sequence, while an empty one is refused further
    // down. With 2 in place of %, Français drops out.
    TCMatiere::LoadComboboxMatiereByClasseAndSequence(&Combo, Year, QStringLiteral("6A"), QStringLiteral("%"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Français"), QStringLiteral("Mathématiques"), QStringLiteral("Musique")}));
    // Items are present but none is selected, so code using this loader must expect -1 even when
    // the list is not empty.
    EXPECT_EQ(Combo.currentIndex(), -1);
    TCMatiere::LoadComboboxMatiereByClasseAndSequence(&Combo, Year, QStringLiteral("6A"), QStringLiteral("2"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Mathématiques"), QStringLiteral("Musique")}));
    TCMatiere::LoadComboboxMatiereByClasseAndEnseignantAndSequence(&Combo, Year, QStringLiteral("6A"), QStringLiteral("P2"),
                                                                   QStringLiteral("%"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Français")}));
    EXPECT_EQ(Combo.currentIndex(), -1);
    TCMatiere::LoadComboboxMatiereByClasseAndExamSession(&Combo, Year, QStringLiteral("6A"), 7);
    // Compared as a set, so the order of the items from this loader is left open.
    EXPECT_EQ(TextSet(Combo),
              QSet<QString>({QStringLiteral("Français"), QStringLiteral("Mathématiques")}));
    EXPECT_EQ(Combo.currentIndex(), -1);
    TCMatiere::FreeComboboxMatiere(&Combo);

    Own<TCMatiere> mx(TCMatiere::findByCode(QStringLiteral("M'X"), Year));
    ASSERT_TRUE(mx);
    EXPECT_EQ(mx->GetLibelle(), QStringLiteral("Musique"));
    // An object from findByCode reports Id 0, so here the code identifies the subject and the Id
    // does not.
    EXPECT_EQ(mx->GetId(), 0);
    // The temporary Own deletes an object returned by mistake, so a failing check does not leak it
    // as well.
    EXPECT_FALSE(Own<TCMatiere>(TCMatiere::findByCode(QStringLiteral("BIO"), Year)));

    struct Case { std::function<void()> call; const char* message; };
    // Each row spoils one argument and keeps the others valid, so the message shows which check
    // answered. A single space counts as missing just as an empty string does. The pointers
    // returned by the finders are dropped, which is harmless only as long as these calls raise.
    const Case cases[] = {
        {[&] { TCMatiere::LoadComboboxMatiere(nullptr, Year); }, "Impossible de charger un composant null."},
        {[&] { TCMatiere::LoadComboboxMatiereByClasse(&Combo, Year, QStringLiteral(" "), QString()); }, "Vous devez passer le code de la classe."},
        {[&] { TCMatiere::LoadComboboxMatiereByClasseAndSequence(&Combo, Year, QStringLiteral("6A"), QString()); }, "Vous devez passer la séquence."},
        {[&] { TCMatiere::LoadComboboxMatiereByClasseAndExamSession(&Combo, Year, QStringLiteral("6A"), -1); }, "Vous devez passer la session de l'examen."},
        {[&] { TCMatiere::findByCode(QStringLiteral("MATH"), QString()); }, "Vous devez passer l'année scolaire."},
        {[&] { TCMatiere::findByCode(QString(), Year); }, "Vous devez passer le code de la matière."},
    };
    // The expected texts are UTF-8 literals with accents, hence fromUtf8 before comparing.
    for (const Case& c : cases) EXPECT_EQ(Raised(c.call), QString::fromUtf8(c.message));

    TDecisionEleve row(QStringLiteral("E1"), QStringLiteral("6A"), QStringLiteral("Abena"), QStringLiteral("Luc"), QStringLiteral("M"),
                       QStringLiteral("2010-01-01"), 12.5);
    // This constructor takes no Motif, so it must stay empty. Qt treats a null and an empty
    // QString as equal, so the check accepts either.
    EXPECT_EQ(row.Motif, QString());
    EXPECT_EQ(row.Moyenne, 12.5);
}

TEST_F(EntityTest, AssignmentLists)
{
    // The arguments after the year are class, subject and sequence, in that order; three of them
    // are plain strings, so a swap would compile and merely give a wrong list.
    TCDevoir::LoadComboboxDevoir(&Combo, Year, QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("1"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Devoir 1"), QStringLiteral("Devoir 2")}));
    EXPECT_EQ(ItemObjectAs<TCDevoir>(&Combo, 1)->GetId(), 2);
    EXPECT_EQ(ItemObjectAs<TCDevoir>(&Combo, 1)->GetProportion(), 50.0);
    EXPECT_EQ(Combo.currentIndex(), 0);
    // The same title and weight in two subjects: one item, Id -1.
    TCDevoir::LoadComboboxDevoirByCLasseSequence(&Combo, Year, QStringLiteral("6A"), QStringLiteral("1"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Devoir 1"), QStringLiteral("Devoir 2")}));
    // An item that stands for several rows has no row of its own, so its Id cannot be used to look
    // up one assignment.
    EXPECT_EQ(ItemObjectAs<TCDevoir>(&Combo, 0)->GetId(), -1);
    TCDevoir::LoadComboboxDevoir(&Combo, Year, QStringLiteral("6A"), QStringLiteral("M'X"), QStringLiteral("2"));
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("O'Brien \\ 1")}));
    TCDevoir::LoadComboboxDevoir(&Combo, Year, QStringLiteral("6B"), QStringLiteral("MATH"), QStringLiteral("1"));
    EXPECT_EQ(Combo.count(), 0);
    // With nothing to select the index is -1, whereas the filled list above starts on 0.
    EXPECT_EQ(Combo.currentIndex(), -1);
    TCDevoir::FreeComboboxDevoir(&Combo);

    QStringList titles;
    // Unlike the combo box loaders, this one appends to the list it is given: two identical calls
    // leave the two titles twice, four entries in all. A caller that wants a fresh list has to
    // clear it first.
    TCDevoir::LoadLisDevoirByCLasseSequence(&titles, Year, QStringLiteral("6A"), QStringLiteral("1"));
    TCDevoir::LoadLisDevoirByCLasseSequence(&titles, Year, QStringLiteral("6A"), QStringLiteral("1"));
    EXPECT_EQ(titles, QStringList({QStringLiteral("Devoir 1"), QStringLiteral("Devoir 2"), QStringLiteral("Devoir 1"),
                                   QStringLiteral("Devoir 2")}));

    EXPECT_EQ(Raised([&] { TCDevoir::LoadLisDevoirByCLasseSequence(nullptr, Year, QStringLiteral("6A"), QStringLiteral("1")); }),
              QStringLiteral("Impossible de charger un composant null."));
    EXPECT_EQ(Raised([&] { TCDevoir::LoadComboboxDevoir(&Combo, Year, QStringLiteral("6A"), QStringLiteral(" "), QStringLiteral("1")); }),
              QStringLiteral("Vous devez passer le code de la matière."));
    EXPECT_EQ(Raised([&] { TCDevoir::LoadComboboxDevoirByCLasseSequence(&Combo, Year, QStringLiteral("6A"), QString()); }),
              QStringLiteral("Vous devez passer la séquence."));
}

TEST_F(EntityTest, Competences)
{
    // The session type and the session number work together. Class-subject 1 has Calculer under
    // type 0, number 2, and Raisonner under type 1 with the same number 2, so dropping the type
    // from the search would mix the two rows.
    Own<TCCompetences> seq(TCCompetences::FindByClasseAndSubject(QStringLiteral("6A"), QStringLiteral("MATH"), QStringLiteral("0"),
                                                                 QStringLiteral("2"), Year));
    ASSERT_TRUE(seq);
    EXPECT_EQ(seq->GetLibCompetences(), QStringLiteral("Calculer"));
    EXPECT_EQ(seq->GetIdClasseMatiere(), 1);
    EXPECT_EQ(seq->GettypeSession(), QStringLiteral("0"));
    Own<TCCompetences> term(TCCompetences::FindByIdClasseMatierre(1, QStringLiteral("1"), QStringLiteral("2"), Year));
    ASSERT_TRUE(term);
    EXPECT_EQ(term->GetLibCompetences(), QStringLiteral("Raisonner"));
    // Type 1 with number 3 has no row, which gives null and no error.
    EXPECT_FALSE(Own<TCCompetences>(TCCompetences::FindByIdClasseMatierre(1, QStringLiteral("1"), QStringLiteral("3"), Year)));
    // Both the subject code and the session number hold an apostrophe, which would end an SQL
    // string too early if it were not escaped. Finding Chanter shows that both values arrive
    // whole.
    Own<TCCompetences> quoted(TCCompetences::FindByClasseAndSubject(QStringLiteral("6A"), QStringLiteral("M'X"), QStringLiteral("0"),
                                                                    QStringLiteral("2'"), Year));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->GetLibCompetences(), QStringLiteral("Chanter"));
    // The wording is part of the expectation: this class says "indiquer" where the subject class
    // says "passer" for the same missing code.
    EXPECT_EQ(Raised([&] { TCCompetences::FindByClasseAndSubject(QStringLiteral("6A"), QString(), QStringLiteral("0"), QStringLiteral("1"), Year); }),
              QStringLiteral("Vous devez indiquer le code de la matière."));
    EXPECT_EQ(Raised([&] { TCCompetences::FindByIdClasseMatierre(1, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral(" ")); }),
              QStringLiteral("Vous devez indiquer l'année scolaire."));
}

// A band holds a mark from its lower bound up to its upper bound, and inc_sup decides whether the
// upper bound itself belongs to it. Appreciations and cotes are separate tables read by the same
// rule, so one mark may have a band in one and none in the other.
TEST_F(EntityTest, GradingScaleLookups)
{
    struct Case { double note; const char* langue; const char* appreciation; const char* cote; };
    // An empty expected text stands for no band. At 9.99 the French mark is still INS, while 10 is
    // left out of INS and opens BIEN. A mark above the scale, such as 25, or a language without a
    // scale gives null in both tables, not an error.
    const Case cases[] = {
        {0, "FR", "INS", "D"},      {9.99, "FR", "INS", "D"},  {10, "FR", "BIEN", "A"},  // upper bound excluded ("0")
        {20, "FR", "BIEN", "A"},                                                        // upper bound included ("1")
        {11.5, "EN", "WEAK", "F"},  {12, "EN", "GOOD", "A+"},
        {20, "EN", "", "A+"},                                                           // GOOD excludes 20, A+ includes it
        {25, "FR", "", ""},         {5, "DE", "", ""},
    };
    for (const Case& c : cases) {
        Own<TCAppreciation> a(TCAppreciation::GetAppreciation(c.note, QString::fromUtf8(c.langue), Year));
        // Null is turned into an empty QString so that it can be compared with the empty text of
        // the table.
        EXPECT_EQ(a ? a->GetCode() : QString(), QString::fromUtf8(c.appreciation)) << c.note << c.langue;
        Own<TCCote> k(TCCote::GetCCote(c.note, QString::fromUtf8(c.langue), Year));
        EXPECT_EQ(k ? k->GetCote() : QString(), QString::fromUtf8(c.cote)) << c.note << c.langue;
        if (a) EXPECT_EQ(a->GetLangue()->GetCode(), QString::fromUtf8(c.langue));
    }
    Own<TCAppreciation> bien(TCAppreciation::GetAppreciation(15, QStringLiteral("FR"), Year));
    ASSERT_TRUE(bien);
    EXPECT_EQ(bien->GetLibelle(), QStringLiteral("Bien"));
    EXPECT_EQ(bien->GetInf(), 10.0);
    EXPECT_EQ(bien->GetSup(), 20.0);
    EXPECT_TRUE(bien->GetIncSup());

    // Overlapping bands that both hold the mark raise.
    Exec(QStringLiteral("INSERT INTO appreciations (code, libelle, id_langue, inf, sup, inc_sup) VALUES ('TB', 'Très bien', 1, 16, 20, '1')"));
    // In SQL the doubled apostrophe makes the cote A'. Its bounds are both 20 with the upper one
    // included, so it holds the mark 20 and nothing else, which is just enough to overlap A there.
    Exec(QStringLiteral("INSERT INTO cotes (cote, id_langue, inf, sup, inc_sup) VALUES ('A''', 1, 20, 20, '1')"));
    const QString nonUnique = QStringLiteral("Impossible de retourner un élément unique.");
    // 17 lies in BIEN (10 to 20) and in TB (16 to 20). The delete frees the result if the call
    // returns one instead of raising.
    EXPECT_EQ(Raised([&] { delete TCAppreciation::GetAppreciation(17, QStringLiteral("FR"), Year); }), nonUnique);
    EXPECT_EQ(Raised([&] { delete TCCote::GetCCote(20, QStringLiteral("FR"), Year); }), nonUnique);
    // 12 is below TB's lower bound, so only BIEN holds it. Uniqueness is judged for the mark
    // asked, not for the scale as a whole, and an overlap elsewhere does not spoil this answer.
    Own<TCAppreciation> low(TCAppreciation::GetAppreciation(12, QStringLiteral("FR"), Year));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->GetCode(), QStringLiteral("BIEN"));

    struct Check { std::function<void()> call; const char* message; };
    // Negative marks raise, while 0 is valid and has a band above. For the finders by id, 0 and
    // negative numbers count as missing.
    const Check checks[] = {
        {[&] { TCAppreciation::GetAppreciation(-1, QStringLiteral("FR"), Year); }, "La note doit être supérieure ou égale à zéro."},
        {[&] { TCCote::GetCCote(-0.5, QStringLiteral("FR"), Year); }, "La note doit être supérieure ou égale à zéro."},
        {[&] { TCAppreciation::GetAppreciation(5, QStringLiteral("  "), Year); }, "Vous devez indiquer le code de la langue."},
        {[&] { TCCote::GetCCote(5, QStringLiteral("FR"), QStringLiteral(" ")); }, "Vous devez indiquer l'année scolaire."},
        {[&] { TCAppreciation::FindById(0, Year); }, "Vous devez indiquer l'identifiant."},
        {[&] { TCCote::FindById(-3, Year); }, "Vous devez indiquer l'identifiant."},
        {[&] { TCAppreciation::FindByCodeAndLangue(QString(), QStringLiteral("FR"), Year); }, "Vous devez indiquer le code."},
        {[&] { TCCote::FindByCoteAndLangue(QStringLiteral(" "), QStringLiteral("FR"), Year); }, "Vous devez indiquer le code."},
    };
    for (const Check& c : checks) EXPECT_EQ(Raised(c.call), QString::fromUtf8(c.message));
}

TEST_F(EntityTest, GradingScaleFinders)
{
    // Code and language form the key together: WEAK exists in English, and the same code asked in
    // French gives null.
    Own<TCAppreciation> weak(TCAppreciation::FindByCodeAndLangue(QStringLiteral("WEAK"), QStringLiteral("EN"), Year));
    ASSERT_TRUE(weak);
    EXPECT_FALSE(weak->GetIncSup());
    EXPECT_EQ(weak->GetSup(), 12.0);
    EXPECT_FALSE(Own<TCAppreciation>(TCAppreciation::FindByCodeAndLangue(QStringLiteral("WEAK"), QStringLiteral("FR"), Year)));
    // The id is taken from the row just found, so the test does not depend on the numbers the
    // database gave out.
    Own<TCAppreciation> byId(TCAppreciation::FindById(weak->GetId(), Year));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetLibelle(), QStringLiteral("Weak"));
    // A positive id without a row gives null, whereas 0 raises in the checks above.
    EXPECT_FALSE(Own<TCAppreciation>(TCAppreciation::FindById(999, Year)));

    // The SQL text reads 'B\''' and stores B\': the doubled apostrophe is one apostrophe and the
    // backslash an ordinary character. The finder has to escape its argument in the same way to
    // reach this row.
    Exec(QStringLiteral("INSERT INTO cotes (cote, id_langue, inf, sup, inc_sup) VALUES ('B\\''', 1, 12, 14, '0')"));
    Own<TCCote> odd(TCCote::FindByCoteAndLangue(QStringLiteral("B\\'"), QStringLiteral("FR"), Year));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetInf(), 12.0);
    Own<TCCote> again(TCCote::FindById(odd->GetId(), Year));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetCote(), QStringLiteral("B\\'"));
    // A second French cote named A makes the name ambiguous. Its bounds play no part, because this
    // finder compares only cote and language.
    Exec(QStringLiteral("INSERT INTO cotes (cote, id_langue, inf, sup, inc_sup) VALUES ('A', 1, 0, 1, '0')"));
    EXPECT_EQ(Raised([&] { delete TCCote::FindByCoteAndLangue(QStringLiteral("A"), QStringLiteral("FR"), Year); }),
              QStringLiteral("Impossible de retourner un élément unique."));
}

// Inside a scale memory, the band of a mark is answered without the server and by its rule: the
// same band (or none, or the same error) as the server gives, for marks on and around every bound,
// in any case of the language code; the scale is read once, so a change made meanwhile behind its
// back is not seen until the scope ends.
TEST_F(EntityTest, GradingScaleMemoryAnswersAsTheServer)
{
    // Folds both lookups into one text, so that a band, no band and an error can be compared
    // alike. For 15 in FR it gives BIEN/Bien/FR/10/20/1|A, with - in place of a missing band. If
    // either lookup raises, the text is dropped and only the error is returned.
    const auto lire = [&](double note, const QString& langue) {
        QString texte;
        const QString erreur = Raised([&] {
            Own<TCAppreciation> a(TCAppreciation::GetAppreciation(note, langue, Year));
            Own<TCCote> k(TCCote::GetCCote(note, langue, Year));
            texte = (a ? a->GetCode() + '/' + a->GetLibelle() + '/' + a->GetLangue()->GetCode() + '/' +
                             QString::number(a->GetInf()) + '/' + QString::number(a->GetSup()) + '/' + QString::number(a->GetIncSup())
                       : QStringLiteral("-")) +
                    '|' + (k ? k->GetCote() : QStringLiteral("-"));
        });
        return erreur.isEmpty() ? texte : QStringLiteral("erreur : ") + erreur;
    };
    QVector<double> notes;
    // Steps of 0.25 are exact in binary, so the whole-number bounds such as 10, 12 and 20 are hit
    // exactly. The loop gives 85 marks, and the next line adds four lying just beside a bound.
    for (double n = 0; n <= 21; n += 0.25) notes << n;
    notes << 9.99 << 10.01 << 19.999 << 20.001;
    // Lower case, a trailing space and an unknown language are included because the memory must
    // match codes just as the server does.
    const QStringList langues{QStringLiteral("FR"), QStringLiteral("EN"), QStringLiteral("fr"), QStringLiteral("En "),
                              QStringLiteral("DE")};
    // The server's answers are collected first, outside any scope; read inside one, the memory
    // would be compared with itself. Each call opens a new scope, so it sees the rows added since
    // the previous call.
    const auto comparer = [&] {
        QStringList serveur, memoire;
        for (double n : notes)
            for (const QString& l : langues) serveur << lire(n, l);
        {
            // The scope lasts as long as this named object. An unnamed temporary would end at
            // once, and the loops would go to the server again.
            const TCBandeNote::TCache scope;
            for (double n : notes)
                for (const QString& l : langues) memoire << lire(n, l);
        }
        EXPECT_EQ(memoire.size(), serveur.size());
        // The smaller size bounds the loop so that a length mismatch is reported without reading
        // past the end. With five languages per mark, i = 7 is notes[1], or 0.25, with langues[2],
        // or fr.
        for (int i = 0; i < std::min(serveur.size(), memoire.size()); ++i) EXPECT_EQ(memoire[i], serveur[i]) << notes[i / langues.size()] << " " << langues[i % langues.size()].toStdString();
        return serveur;
    };
    const QStringList avant = comparer();
    EXPECT_TRUE(avant.contains(lire(15, QStringLiteral("FR"))));
    // Ensures that real bands were compared, since two lists holding nothing but errors or missing
    // bands would agree as well.
    EXPECT_FALSE(avant.filter(QStringLiteral("BIEN/")).isEmpty());
    // Overlapping bands: both sides raise for the marks both hold, and only for those.
    Exec(QStringLiteral("INSERT INTO appreciations (code, libelle, id_langue, inf, sup, inc_sup) VALUES ('TB', 'Très bien', 1, 16, 20, '1')"));
    // A band without bounds: comparing a mark with NULL is not true in SQL, and the memory must
    // not treat the missing bounds as 0.
    Exec(QStringLiteral("INSERT INTO appreciations (code, libelle, id_langue, inf, sup, inc_sup) VALUES ('NUL', 'Sans bornes', 1, NULL, NULL, '1')"));
    const QStringList apres = comparer();
    EXPECT_FALSE(apres.filter(QStringLiteral("erreur : Impossible de retourner un élément unique.")).isEmpty());

    // Read once per scope.
    const TCBandeNote::TCache scope;
    // This first read fills the memory, so it has to come before the UPDATE; placed after it, the
    // scope would load the changed labels.
    const QString quinze = lire(15, QStringLiteral("FR"));
    Exec(QStringLiteral("UPDATE appreciations SET libelle = 'Changé'"));
    // The text includes the label, so a second read of the table would show up here as Changé.
    EXPECT_EQ(lire(15, QStringLiteral("FR")), quinze);
}
