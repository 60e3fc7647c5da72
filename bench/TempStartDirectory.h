// bench/TempStartDirectory.h: keeps the logs and files of a benchmark out of the working directory
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/File.h"
#include "platform/os/NoCopy.h"
#include "platform/os/Path.h"

// While one exists the start directory is an empty temporary folder.
class TempStartDirectory : plat::NoCopy {
public:
    TempStartDirectory() {
        if (!mkdtemp(m_sFolder.data())) {
            std::perror("Cannot make a start directory");
            std::abort();
        }
        plat::SetStartDirectory(m_sFolder);
    }

    ~TempStartDirectory() {
        plat::SetStartDirectory(m_sPrevious);
        std::filesystem::remove_all(m_sFolder);
    }

private:
    const std::string m_sPrevious = plat::StartDirectory();
    std::string m_sFolder = std::filesystem::temp_directory_path() / "quarlen-bench-XXXXXX";
};

// A file of the start directory, by its data path, holding those bytes.
inline void SaveText(const std::string &sName, const std::string &sText) {
    plat::SaveFile(sName.c_str(),
                   [&](FILE *pFile) { std::fwrite(sText.data(), 1, sText.size(), pFile); });
}

// The whole demo, from the sources into the start directory, over the files of the same names.
inline void CopyDemoData() {
    std::filesystem::copy(std::string(QUARLEN_SOURCE_DIR) + "/data/demo", plat::StartDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

// The demo's effect file of that name, from the sources into "fx\" of the start directory.
// Copies one of the demo's effect files with the files it includes, and theirs: an effect whose
// include is missing does not load, and the benchmark would time a frame without it.
inline void CopyDemoInclude(const char *szFileName) {
    std::ifstream file(std::string(QUARLEN_SOURCE_DIR) + "/data/demo/fx/" + szFileName);
    std::stringstream text;
    text << file.rdbuf();
    SaveText(std::string("fx\\") + szFileName, text.str());
    std::string sLine;
    while (std::getline(text, sLine)) {
        const std::string sKey = "include \"";
        const size_t uEnd = sLine.rfind('"');
        if (sLine.starts_with(sKey) && uEnd > sKey.size()) {
            CopyDemoInclude(sLine.substr(sKey.size(), uEnd - sKey.size()).c_str());
        }
    }
}

inline void CopyDemoEffect(const char *szName) {
    CopyDemoInclude((std::string(szName) + ".fxc").c_str());
}
