/* One global, leaf_from_subdir, in the subdir copy of leaf.h. */
int leaf_from_subdir;
