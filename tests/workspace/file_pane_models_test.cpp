// The file pane's models on real folders, checked by Qt's own model tester as they read, sort,
// add and remove files: the flat one-column list of a folder's files, and the one-column
// folder tree.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QPersistentModelIndex>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <memory>

#include "tests/support/ChildTask.h"
#include "tests/support/Wait.h"
#include "workspace/filepane/FilePaneModels.h"

namespace tw {
namespace {

void Write(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// The rows' names, sorted.
QStringList Names(const QAbstractItemModel& model) {
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row) {
        names << model.index(row, 0).data().toString();
    }
    names.sort();
    return names;
}

// The list holds exactly the folder's files as top-level rows of one column and follows files
// made and removed; a row held across the changes (and the model's sorting) still names its
// file.
TEST(FolderFiles, ListsOneFolderFlat) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    for (const char* name : {"b.html", "a.txt", ".htaccess", "sub/inner.css"}) {
        Write(dir.filePath(name));
    }
    QFileSystemModel files;
    files.setFilter(QDir::Files | QDir::Hidden);
    const QModelIndex folder = files.setRootPath(dir.path());
    TFolderFiles list(files, folder);
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);

    ASSERT_TRUE(test::WaitFor([&] { return list.rowCount() == 3; }));
    ASSERT_TRUE(test::WaitFor([&] { return Names(list).join(',') == ".htaccess,a.txt,b.html"; }))
        << Names(list).join(',').toStdString();
    EXPECT_EQ(list.columnCount(), 1);
    EXPECT_FALSE(list.index(0, 0).parent().isValid());
    EXPECT_FALSE(list.index(0, 1).isValid());
    EXPECT_EQ(list.rowCount(list.index(0, 0)), 0);
    EXPECT_EQ(files.filePath(list.mapToSource(list.File("a.txt"))), dir.filePath("a.txt"));
    EXPECT_FALSE(list.File("inner.css").isValid());

    const QPersistentModelIndex held = list.File("b.html");
    Write(dir.filePath("0first.htm"));
    ASSERT_TRUE(test::WaitFor([&] { return list.rowCount() == 4; }));
    EXPECT_TRUE(Names(list).contains("0first.htm"));
    ASSERT_TRUE(QFile::remove(dir.filePath("a.txt")));
    ASSERT_TRUE(test::WaitFor([&] { return list.rowCount() == 3; }));
    ASSERT_TRUE(held.isValid());
    EXPECT_EQ(held.data().toString(), "b.html");
    EXPECT_FALSE(list.File("a.txt").isValid());
}

// Showing another folder resets the list (views, and the accessible objects they tell, drop
// every row of the folder before) and lists the new folder's files.
TEST(FolderFiles, AnotherFolderResetsTheList) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    Write(dir.filePath("top.html"));
    Write(dir.filePath("sub/inner.css"));
    QFileSystemModel first;
    first.setFilter(QDir::Files);
    TFolderFiles list(first, first.setRootPath(dir.path()));
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_TRUE(test::WaitFor([&] { return list.rowCount() == 1; }));
    int resets = 0;
    QObject::connect(&list, &QAbstractItemModel::modelReset, [&] { ++resets; });
    {
        QFileSystemModel second;
        second.setFilter(QDir::Files);
        list.SetFolder(&second, second.setRootPath(dir.filePath("sub")));
        EXPECT_EQ(resets, 1);
        ASSERT_TRUE(test::WaitFor([&] { return Names(list) == QStringList{"inner.css"}; }));
        list.SetFolder(nullptr, QModelIndex());  // before the source goes
    }
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(list.rowCount(), 0);
}

// A folder that does not exist lists nothing.
TEST(FolderFiles, NoFolderNoRows) {
    QFileSystemModel files;
    TFolderFiles list(files, files.setRootPath("/no/such/folder/here"));
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_FALSE(list.index(0, 0).isValid());
}

// The folder tree's model has the name column alone, at every level, and stays a sound model
// while it reads and while the folders it shows change: the file system model behind it
// announces each change over its four columns, which must reach the tree as a change of the
// one name column.
TEST(FolderModel, OneColumnOfNames) {
    // Away from /tmp, where other tests make and remove folders all the time: the model reads
    // every folder on the way to its root.
    QTemporaryDir dir(QStringLiteral("/var/tmp/folder-model-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    TFolderModel folders;
    folders.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // The tester walks every folder the model has read, ten levels down from the top of the
    // file system, at each change; it watches the reading, and goes before the changes below.
    auto tester = std::make_unique<QAbstractItemModelTester>(
        &folders, QAbstractItemModelTester::FailureReportingMode::Fatal);
    folders.setRootPath(dir.path());
    // Held across the reading: rows arrive above and below it.
    const QPersistentModelIndex top = folders.index(dir.path());
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(folders.columnCount(), 1);
    EXPECT_EQ(folders.columnCount(top), 1);
    ASSERT_TRUE(test::WaitFor([&] { return folders.rowCount(top) == 1; }));
    EXPECT_EQ(folders.index(0, 0, top).data().toString(), "a");
    EXPECT_FALSE(folders.index(0, 1, top).isValid());

    tester.reset();

    // A folder's times and rights change: the model reads its entry again and says so, for
    // the name column alone. Each change is looked at as it comes: a change's indexes are
    // those of that moment.
    const QPersistentModelIndex a = folders.index(0, 0, top);
    int changes = 0;
    bool aChanged = false;
    QObject::connect(&folders, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& first, const QModelIndex& last) {
                         ++changes;
                         ASSERT_TRUE(first.isValid());
                         ASSERT_TRUE(last.isValid()) << "a change whose corner is outside";
                         EXPECT_EQ(first.parent(), last.parent());
                         EXPECT_EQ(first.column(), 0);
                         EXPECT_EQ(last.column(), 0);
                         aChanged = aChanged || (first.row() <= a.row() && a.row() <= last.row() &&
                                                 first.parent() == a.parent());
                     });
    const QByteArray path = QFile::encodeName(dir.filePath("a"));
    for (int turn = 0; turn < 20 && !aChanged; ++turn) {
        ASSERT_EQ(::chmod(path.constData(), turn % 2 ? 0755 : 0700), 0);
        const struct timespec times[2] = {{1000 + turn, 0}, {1000 + turn, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
        QTest::qWait(250);
    }
    EXPECT_TRUE(aChanged) << changes << " changes, none of folder a";
}

// In a process of its own, the folder tree and the file list show args[0]/sub, whose parent
// args[0] holds a named pipe; both read everything about each entry they show, icons and type
// names included. Exits with 0 when the tree shows the folder in sub and the list the page in
// it with an icon and a type, 3 when they do not within five seconds.
TW_CHILD_TASK(ShowAFolderNextToAPipe) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "pipe-folder";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    const QString folder = args.value(0) + "/sub";

    TFolderModel folders;
    folders.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    // Asks for everything of every entry, as the tree view does for the rows it shows.
    QAbstractItemModelTester tester(&folders,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    folders.setRootPath(folder);
    const QPersistentModelIndex tree = folders.index(folder);

    QFileSystemModel files;
    UseNameIcons(files);
    files.setFilter(QDir::Files | QDir::Hidden);
    const QModelIndex list = files.setRootPath(folder);
    const auto shown = [&] {
        const QModelIndex page = files.index(0, 0, list);
        return folders.rowCount(tree) == 1 && folders.index(0, 0, tree).data() == "inner" &&
               files.rowCount(list) == 1 && page.data() == "page.html" &&
               !page.data(Qt::DecorationRole).isNull() &&
               !files.index(0, 2, list).data().toString().isEmpty();
    };
    return test::WaitFor(shown) ? 0 : 3;
}

// A named pipe next to the folder shown (a web folder in /tmp beside another program's pipe)
// is never opened by the tree or the list: reading a pipe waits for a writer that never comes,
// and the window froze for good.
TEST(FolderFiles, ANamedPipeNearbyIsNeverRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath("sub/inner"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.html")).constData(), 0600), 0);
    Write(dir.filePath("sub/page.html"));
    auto child = test::StartChildTask("ShowAFolderNextToAPipe", {dir.path()});
    const bool ended = child->waitForFinished(30000);
    if (!ended) {
        child->kill();
        child->waitForFinished();
    }
    ASSERT_TRUE(ended) << "the models froze on the named pipe";
    EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
}

}  // namespace
}  // namespace tw
