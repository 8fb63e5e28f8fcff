#include "Command.h"

namespace ulkctl
{

std::vector<Command> &Commands()
{
    static std::vector<Command> commands;
    return commands;
}

} // namespace ulkctl
