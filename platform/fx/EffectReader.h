// platform/fx/EffectReader.h: the parser of effect files; private to the layer
#pragma once

#include <cstdio>
#include <set>
#include <unordered_set>

#include "platform/fx/EffectFile.h"
#include "platform/fx/Words.h"

namespace fx {

// Reads one file, and stops at its first error.
class EffectReader {
public:
    std::optional<EffectFile> Read(const char *szPath, std::string *psError);

private:
    struct Source {
        bool ReadLine(std::string *psLine);
        bool ReadStatement(std::string *psStatement);

        FILE *pFile;
        std::string sPath;
        int iIndex; // in the paths
        int iLine = 0;
    };

    struct Block {
        std::vector<std::string> uses;
        std::string sCode;
    };

    bool ReadFile(const std::string &sPath);
    void ReadStatement(Words &words, Source &source);
    void ReadInclude(Words &words, const Source &source);
    void ReadParameter(Words &words);
    void ReadSampler(Words &words);
    void ReadBlock(Words &words, Source &source);
    void ReadTechnique(Words &words);
    void ReadPass(Words &words);

    std::string TakeNewUniformName(Words &words);
    std::optional<size_t> TakeTextureParameter(Words &words) const;
    std::string TakeBlockName(Words &words) const;
    gfx::ProgramText GatherCode(const std::string &sBlock);

    EffectFile m_File;
    std::set<std::string> m_ResolvedPaths; // of m_File.paths, to read each file once
    std::map<std::string, Block> m_Blocks;
    std::map<std::string, gfx::ProgramText> m_GatheredCode; // by block
    std::set<std::string> m_UniformNames;
    std::unordered_set<std::string> m_TechniqueNames;
    std::map<std::string, size_t> m_TextureParameters; // their indices in m_File.parameters
    bool m_bHeaderRead = false;
    std::string m_sError;
};

} // namespace fx
