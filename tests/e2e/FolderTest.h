#pragma once
// A test with a folder of its own, and files written into it and read back.
#include "support/Files.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class FolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // `name` in the test's folder, or an absolute path.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = QDir(dir.path()).filePath(name);
        WriteAll(path, bytes);
        return path;
    }
    // Empty when there is no such file.
    QByteArray Read(const QString& name) const { return ReadAll(QDir(dir.path()).filePath(name)); }

    QTemporaryDir dir;
};
