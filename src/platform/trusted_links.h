// Where a path leads, its symbolic links followed by hand and only across
// owners that may be trusted, and held by a descriptor of the folder it
// ends in, so that the folder cannot be swapped between a look and what
// is done there (the *at calls).
//
// A link is followed only when it is the running user's or the owner's of
// the folder it is in, in every folder (the kernel's protected_symlinks
// rule asks this only in sticky world-writable folders, and node folders
// are not); run as root, only when what it names is root's or the link
// owner's too. Every link of a chain is held to this.
#pragma once

#include <sys/stat.h>

#include <string>

#include "platform/paths.h"  // kKernelLinkLimit

struct PathEnd {
  // Open on the folder the end is in (the caller closes it); -1 when a
  // link leads into a folder that is not there (exists is then false).
  int folderFd = -1;
  std::string name;     // the end's name in that folder
  bool exists = false;  // info holds what is there (not followed when a link)
  struct stat info {};
  int linksFollowed = 0;
};

// Follows path's links, at most maxLinks of them (a link past them is the
// end, as it is). Returns 0, EACCES when a link may not be followed,
// EISDIR when path ends in a folder's name ("/", ".", ".."), or the errno
// of what failed; end.folderFd is open only on 0.
int FollowTrustedLinks(const std::string& path, int maxLinks, PathEnd& end);

// Opens folder (a path, "." for the current one) for the *at calls only:
// nothing in it is read. Returns the descriptor, or -1 with errno set.
int OpenFolder(int at, const std::string& folder);
