// The parts of the reference made from the kinds' description: the blocks
// between "<!-- kinds: NAME -->" and "<!-- /kinds -->" in the Markdown
// pages, and the list of kinds in Octave's `help velmora`. Checking compares
// every such part with what the description makes now; writing puts it in.
#pragma once

#include <string>
#include <vector>

#include "container/kind_description.h"

// The Markdown of one kind's block: "parameters" (the call, the strings and
// every field), "channels", "menus", "keys"; empty for a block the kind has
// nothing for.
std::string KindBlock(const KindDescription& kind, const std::string& block);
// The overview's table of kinds (doc/README.md) and the top-level README's.
std::string KindPictureTable();
std::string KindSummaryTable();
// The kinds that run a command, and when (doc/README.md).
std::string CommandKindTable();
// The lines of `help velmora` that list the kinds.
std::string HelpKindList();

// The file with every block replaced by what the description makes now.
// problems receives what is wrong: a block the kind needs but the file
// lacks, an unknown block, a marker without its end.
std::string RegenerateBlocks(const std::string& file, const std::string& text,
                             const KindDescription* kind, std::vector<std::string>& problems);
// velmora.m with its list of kinds made anew.
std::string RegenerateHelp(const std::string& file, const std::string& text,
                           std::vector<std::string>& problems);
