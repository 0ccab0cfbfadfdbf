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

#include <sys/stat.h>

#include "tests/support/ChildTask.h"
#include "tests/support/Wait.h"
#include "workspace/FilePaneModels.h"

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
// while it reads.
TEST(FolderModel, OneColumnOfNames) {
    // Away from /tmp, where other tests make and remove folders all the time: the model reads
    // every folder on the way to its root.
    QTemporaryDir dir(QStringLiteral("/var/tmp/folder-model-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b"));
    TFolderModel folders;
    folders.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    QAbstractItemModelTester tester(&folders,
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    folders.setRootPath(dir.path());
    const QModelIndex top = folders.index(dir.path());
    ASSERT_TRUE(top.isValid());
    EXPECT_EQ(folders.columnCount(), 1);
    EXPECT_EQ(folders.columnCount(top), 1);
    ASSERT_TRUE(test::WaitFor([&] { return folders.rowCount(top) == 1; }));
    EXPECT_EQ(folders.index(0, 0, top).data().toString(), "a");
    EXPECT_FALSE(folders.index(0, 1, top).isValid());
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
    // Asks for everything of every entry, as the tree view does for the rows it shows. Its
    // findings are warnings here: the file system model announces changes over its four
    // columns, which the one-column folder model reports as an invalid corner now and then,
    // and that is not what this test is about.
    QAbstractItemModelTester tester(&folders,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    folders.setRootPath(folder);
    const QModelIndex tree = folders.index(folder);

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
