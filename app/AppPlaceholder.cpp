// Shell classes follow.
