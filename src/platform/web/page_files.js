// The page keeps its drives in the browser's storage (IndexedDB): a
// program's fsync, which ends every save, has the page write them there.
mergeInto(LibraryManager.library, {
  fd_sync: function (fd) {
    if (Module.page) Module.page.filesChanged();
    return 0;
  },
});
